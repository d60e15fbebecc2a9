// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own art on the real GL, for tests that draw or time the real
// scene: the extensions loaded, a shader program holder, the shadow map, a
// camera, the menu and a log to read. Skips when the generated art is not
// beside the program; a fixture built on it returns from its own SetUp when
// IsSkipped() or HasFatalFailure().
#pragma once

#include "common/log.h"
#include "gpu/shader_program.h"
#include "support/gl_context.h"
#include "ui/menu.h"

class ArtGLTest : public GLTest
{
  protected:
    void SetUp() override;
    // Lets go of what SetUp made and switches the effects off again; a match
    // still open is the deriving fixture's to close first.
    void TearDown() override;

    CLog log;
    CShaderProgram holder;
    CMenu menuState{800, 600};
};

// A local match started on the art, red to move first, the frame clock
// still; TearDown closes it when it is still open. A fixture built on it
// returns from its own SetUp when IsSkipped() or HasFatalFailure().
class ArtMatchTest : public ArtGLTest
{
  protected:
    void SetUp() override;
    void TearDown() override;
};
