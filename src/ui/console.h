// SPDX-License-Identifier: GPL-3.0-or-later
// CConsole: a text panel over the scene, a list of lines (newest at the
// bottom) and below them an input line ":> " + typed text + "_". Two live
// for the whole run: the console, which drops down over the top half of the
// window with the message log and runs commands, and the chat box at the
// bottom left with the chat log. A panel is a CBitmapFont extended by the
// panel: its own font is the panel's text font. This file holds the panel's
// state, its geometry and colours; the drawing is in console_draw.cpp.
#pragma once

#include "common/log.h"
#include "ui/bitmap_font.h"

#include <cstdint>
#include <string>

enum ConsoleState : int32_t
{
    Closed = 0,
    Open = 1,
    Opening = 2,
    Closing = 3,
};

class CConsole : public CBitmapFont
{
  public:
    // Receives the typed text (the input line without ":> " and "_").
    // Handlers reset the panel's input line themselves.
    using EnterHandler = void (*)(std::string text);

    static constexpr int32_t MinimumSize = 30;
    static constexpr float DefaultSlideTime = 0.3f;
    static constexpr uint8_t DefaultAlpha = 220;

    int32_t top = 0;
    int32_t left = 0;
    int32_t width = 0;
    int32_t height = 0;
    ConsoleState state = Closed;
    float progress = 0.0f; // 0 closed, 1 open: the fraction of height shown while sliding
    float slideTime = DefaultSlideTime;
    uint8_t backgroundColour[4] = {};
    CLog* lines = nullptr; // the lines shown; not owned
    CLog ownLines;         // target of `lines` until it is pointed elsewhere
    std::string inputLine;
    EnterHandler onEnter = nullptr;
    // Lines that arrived while the panel was closed (the chat box): the panel
    // shows its lines without the input line for ArrivalShowSeconds after the
    // last one, fading over the last ArrivalFadeSeconds, and marks how many
    // arrived until it is opened.
    float arrivalSecondsLeft = 0.0f;
    int32_t unread = 0;
    static constexpr float ArrivalShowSeconds = 8.0f;
    static constexpr float ArrivalFadeSeconds = 2.0f;

    // A panel without glyph lists: its state works, and drawing shows the
    // background only, until Create (CBitmapFont) builds its font.
    // Closed, progress 0, background alpha 220, `lines` on `ownLines`, an
    // empty input line, no handler. The rectangle is stored as given.
    CConsole(int32_t panelTop, int32_t panelLeft, int32_t panelWidth, int32_t panelHeight,
             uint8_t textRed, uint8_t textGreen, uint8_t textBlue, uint8_t backRed,
             uint8_t backGreen, uint8_t backBlue);
    CConsole(const CConsole&) = delete;
    CConsole& operator=(const CConsole&) = delete;

    // Stores the rectangle; a width or height below 30 is raised to 30.
    void SetGeometry(int32_t panelTop, int32_t panelLeft, int32_t panelWidth, int32_t panelHeight);

    // The animated switch: Open starts Closing from progress 1, Closed starts
    // Opening from progress 0; ignored while the panel slides.
    void Toggle();
    // Open becomes Closed and Closed Open at once, progress untouched;
    // ignored while the panel slides.
    void ToggleInstant();

    // A line has arrived: shown for a while (and counted unread) when the
    // panel is closed; an open panel shows it anyway.
    void NoteArrival();
    // Whether a closed panel still has something to show: arrivals not yet
    // faded, or the unread mark.
    bool ShowsWhileClosed() const { return arrivalSecondsLeft > 0.0f || unread > 0; }
    // The unread mark's text, "2 new: Insert".
    static std::string UnreadText(int32_t count);

    // Removes the character before the final "_"; nothing on an empty line.
    void Backspace();
    // Inserts `ch` before the final "_" when the key produced exactly one
    // character (`count` 1) and fewer than MaxTypedCharacters are typed.
    void TypeChar(char ch, int count);
    // Hands the typed text to `onEnter`; the input line is left to it.
    void Submit();
    // Empties the typed text: the input line becomes ":> _".
    void ResetInput();
    // The typed text: the input line without its prompt and cursor mark.
    std::string TypedText() const;

    // One frame of the slide, called at the start of drawing when the panel
    // is not Open, `seconds` being the frame time. Returns false when nothing
    // is drawn this frame (the slide has just closed the panel); otherwise
    // `*bottom` is the bottom edge to draw this frame. The frame in which an
    // opening panel arrives is drawn at full height but, like every sliding
    // frame, without the input line: drawing tests `state` before the call.
    bool AdvanceSlide(float seconds, int32_t* bottom);

    // Advances the slide by the frame time and draws the panel in the
    // overlay (origin top-left, y down, depth test off): the translucent
    // background, then the lines of `lines` newest at the bottom, each
    // wrapped to the panel by `averageCharWidth`, and below them the input
    // line when the panel is Open. Lines that do not fit are cut at the top.
    void Draw();

    // Rows a line of `length` characters takes at `charsPerRow` (at least
    // 1) characters a row; an empty line takes one.
    static int32_t RowsFor(size_t length, int32_t charsPerRow);

    static constexpr const char* Prompt = ":> ";
    static constexpr const char* CursorMark = "_";
    static constexpr const char* EmptyInputLine = ":> _";
    static constexpr int PromptLength = 3;
    static constexpr int EmptyInputLength = 4;
    // The input line holds at most 55 characters with prompt and mark.
    static constexpr int MaxInputLength = 55;
    static constexpr int MaxTypedCharacters = MaxInputLength - EmptyInputLength;

  private:
    // A closed panel's arrivals and unread mark; advances their time.
    void DrawWhileClosed();
    // The lines from the bottom edge up to `linesTop`, above the input line
    // when `open`, with `alpha` (255 opaque).
    void DrawLines(int32_t bottom, int32_t linesTop, bool open, uint8_t alpha);
    // One line from (x0, *y), wrapped before `rowEnd`; *y ends on its last row.
    void DrawWrapped(const std::string& line, int32_t x0, int32_t rowEnd, int32_t* y) const;
};

// The console: created at start-up step 5, destroyed at shutdown
// (ReleaseProgramObjects).
extern CConsole* console;
// The chat box: created at start-up step 6, destroyed at shutdown.
extern CConsole* chatBox;

// Switches the console between open and closed at once, without the slide;
// nothing when there is no console.
void ToggleConsoleInstant();
