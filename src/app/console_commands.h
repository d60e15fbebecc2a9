// SPDX-License-Identifier: GPL-3.0-or-later
// The two panels' enter handlers: the console runs a command, the chat box
// sends a chat line. Free functions that reach their panel through its
// global pointer.
#pragma once

#include <string>

// Runs one console command and resets the console's input line (whatever
// the command, an unknown one included). The typed line is echoed to the
// message log after ":> ", and every command answers with what it did. A
// "/" splits off an argument, which no command uses: the command is the
// text before the character that precedes the last "/", so "exit /now"
// runs "exit" and "exit/now" runs "exi". Matching takes the whole command
// in any letter case; a command that takes an argument ("sound 50") is
// named by the word before the first space, the rest its argument. An
// unknown command adds "Unrecognized command: " with what was typed.
// "exit" during a match asks first: only an "exit" as the next command
// leaves. An open game settings dialog is brought in line with what the
// command changed.
void ExecuteCommand(std::string text);

// Forgets an unanswered "exit" question (a fresh program state).
void ForgetExitQuestion();

// In a network game a non-empty line goes to the local chat log as
// "[name] text" and to the other player; otherwise it is dropped. Resets
// the chat box's input line either way.
void SendChatLine(std::string text);
