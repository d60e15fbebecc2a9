/* SPDX-License-Identifier: GPL-3.0-or-later */
/* A library the leak check's test loads at run time: its thread-local block
 * therefore lies in dynamic TLS, allocated on each thread's first use, as
 * those of the GL driver and the toolkits do. */
__thread char valdoran_dynamic_tls[32];

char* valdoran_dynamic_tls_block(void)
{
    valdoran_dynamic_tls[0] = 1;
    return valdoran_dynamic_tls;
}
