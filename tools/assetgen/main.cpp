// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the game's data files: models, their textures, the sky, the HUD and
// menu pictures, the default avatars, the program icon and the sound
// effects. Usage:
//   valdoran_assetgen <output directory> [<locale folder> <language>...]
// With a locale folder (the game's compiled catalogues) the menu panels are
// also written for each language named, their labels translated, to
// Assets/<language>/.
// The files go to <output directory>/Assets, <output directory>/Avatars,
// <output directory>/Sounds and (the desktop's icons) <output directory>/icons,
// made when missing. The output depends on nothing
// but this program and the installed font, so every build writes the same files.
#include "models.h"
#include "sky.h"
#include "sounds.h"
#include "text.h"
#include "textures.h"
#include "ui_art.h"

#include <libintl.h>

#include <atomic>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace
{
// One output file and the function that makes its bytes. Nothing is drawn when a job is listed;
// make runs later on a worker thread, beside other jobs, so it must not depend on another job's
// file, and state it shares must stand concurrent calls.
struct Job
{
    std::string file; // relative to the output directory
    std::function<std::vector<std::uint8_t>()> make;
};

constexpr int kSkySize = 1024;
constexpr int kIconSizes[] = {48, 64, 128, 256};

// Wraps a drawing function into one that draws, converts and encodes as TGA when called. The
// captures are by value because the returned function is used after these parameters are gone.
// Alpha comes before run-length encoding in the two flags, which are easy to swap.
std::function<std::vector<std::uint8_t>()> Picture(std::function<CCanvas()> draw, bool alpha,
                                                   bool runLength)
{
    return [=] { return EncodeTga(draw().ToTga(alpha), {runLength, {}}); };
}

std::function<std::vector<std::uint8_t>()> Model(std::function<TdsScene()> build)
{
    return [=] { return EncodeTds(build()); };
}

// Ambient and diffuse 0.8, the fixed-function lighting's one material, so the
// shader modes light a surface as the fixed-function mode does and add only
// the highlight, whose strength each material sets: polished marble and gold
// shine, the dice less, the oiled wood hardly.
constexpr std::uint8_t kFixedFunctionMaterial = 204;

// Ambient and diffuse get the same grey, and specular is a grey too, so the material adds no tint.
// A higher specular means a stronger highlight: 190 for the keys against 12 for the table.
MaterialLook Look(const std::string& name, const std::string& texture, const std::string& normalMap,
                  std::uint8_t specular)
{
    const TdsColour base{kFixedFunctionMaterial, kFixedFunctionMaterial, kFixedFunctionMaterial};
    return {name, texture, normalMap, base, base, {specular, specular, specular}};
}

void AddModelJobs(std::vector<Job>& jobs)
{
    jobs.push_back(
        {"Assets/reddie.3ds",
         Model([] { return DieScene(Look("RedDie", "reddie.tga", "die_normal.tga", 90)); })});
    jobs.push_back(
        {"Assets/greendie.3ds",
         Model([] { return DieScene(Look("GreenDie", "greendie.tga", "die_normal.tga", 90)); })});
    jobs.push_back(
        {"Assets/redkey.3ds",
         Model([] { return KeyScene(Look("RedKey", "redkey.tga", "key_normal.tga", 190)); })});
    jobs.push_back(
        {"Assets/greenkey.3ds",
         Model([] { return KeyScene(Look("GreenKey", "greenkey.tga", "key_normal.tga", 190)); })});
    // The colour-blind palette's pieces: blue against orange.
    jobs.push_back(
        {"Assets/bluedie.3ds",
         Model([] { return DieScene(Look("BlueDie", "bluedie.tga", "die_normal.tga", 90)); })});
    jobs.push_back(
        {"Assets/orangedie.3ds",
         Model([] { return DieScene(Look("OrangeDie", "orangedie.tga", "die_normal.tga", 90)); })});
    jobs.push_back(
        {"Assets/bluekey.3ds",
         Model([] { return KeyScene(Look("BlueKey", "bluekey.tga", "key_normal.tga", 190)); })});
    jobs.push_back(
        {"Assets/orangekey.3ds",
         Model([]
               { return KeyScene(Look("OrangeKey", "orangekey.tga", "key_normal.tga", 190)); })});
    jobs.push_back({"Assets/board.3ds", Model(
                                            []
                                            {
                                                return BoardScene(
                                                    Look("BoardWood", "boardwood.tga",
                                                         "boardwood_normal.tga", 50),
                                                    Look("Table", "table.tga", "", 12));
                                            })});
    jobs.push_back({"Assets/boardtop.3ds", Model(
                                               [] {
                                                   return BoardTopScene(
                                                       Look("BoardTop", "boardtop.tga",
                                                            "boardtop_normal.tga", 70));
                                               })});
    jobs.push_back(
        {"Assets/selector.3ds",
         Model([] { return SelectorScene(Look("Selector", "selector.tga", "", 255)); })});
}

void AddTextureJobs(std::vector<Job>& jobs)
{
    jobs.push_back({"Assets/reddie.tga",
                    Picture([] { return DieTexture(DieStyle::IvoryRed); }, false, false)});
    jobs.push_back({"Assets/greendie.tga",
                    Picture([] { return DieTexture(DieStyle::JadeGreen); }, false, false)});
    jobs.push_back({"Assets/die_normal.tga", Picture(DieNormals, false, false)});
    jobs.push_back(
        {"Assets/redkey.tga", Picture([] { return KeyTexture(KeyStyle::Ruby); }, false, false)});
    jobs.push_back({"Assets/greenkey.tga",
                    Picture([] { return KeyTexture(KeyStyle::Emerald); }, false, false)});
    jobs.push_back({"Assets/bluedie.tga",
                    Picture([] { return DieTexture(DieStyle::IvoryBlue); }, false, false)});
    jobs.push_back({"Assets/orangedie.tga",
                    Picture([] { return DieTexture(DieStyle::AmberOrange); }, false, false)});
    jobs.push_back({"Assets/bluekey.tga",
                    Picture([] { return KeyTexture(KeyStyle::Sapphire); }, false, false)});
    jobs.push_back({"Assets/orangekey.tga",
                    Picture([] { return KeyTexture(KeyStyle::Amber); }, false, false)});
    jobs.push_back({"Assets/key_normal.tga", Picture(KeyNormals, false, false)});
    jobs.push_back({"Assets/boardwood.tga", Picture(FrameWoodTexture, false, false)});
    jobs.push_back({"Assets/boardwood_normal.tga", Picture(FrameWoodNormals, false, false)});
    jobs.push_back({"Assets/boardtop.tga", Picture(BoardTopTexture, true, false)});
    jobs.push_back({"Assets/boardtop_normal.tga", Picture(BoardTopNormals, false, false)});
    jobs.push_back({"Assets/selector.tga", Picture(SelectorTexture, true, false)});
    jobs.push_back({"Assets/table.tga", Picture(TableTexture, false, false)});
}

void AddSkyJobs(std::vector<Job>& jobs)
{
    const std::pair<const char*, SkyFace> faces[] = {
        {"Assets/pos_x.tga", SkyPosX}, {"Assets/neg_x.tga", SkyNegX}, {"Assets/neg_z.tga", SkyNegZ},
        {"Assets/pos_z.tga", SkyPosZ}, {"Assets/pos_y.tga", SkyPosY}, {"Assets/neg_y.tga", SkyNegY},
    };
    // The init-capture copies the face into the job: a C++17 structured binding cannot be captured
    // by its plain name, and a reference would dangle once the loop ends.
    for (const auto& [file, face] : faces)
        jobs.push_back(
            {file, Picture([face = face] { return SkyFaceImage(face, kSkySize); }, false, false)});
}

// The menu panels' labels; the game's catalogues translate them (N_ marks
// them for the catalogues' template).
constexpr const char* N_(const char* text)
{
    return text;
}
constexpr const char* MainMenuLabels[] = {N_("Play the computer"), N_("Two players here"),
                                          N_("Network game"), N_("Settings"), N_("Quit")};
constexpr const char* InGameMenuLabels[] = {N_("Resume"), N_("Settings"), N_("End Game"),
                                            N_("Suggest a Move")};
constexpr const char* StrengthMenuLabels[] = {N_("Easy"), N_("Medium"), N_("Hard"), N_("Back")};
constexpr const char* NetworkMenuLabels[] = {N_("Host a game"), N_("Join a game"), N_("Back")};

// The two menu panels in `folder` (empty, or a language's "de/"), each label
// as `label` gives it.
void AddPanelJobs(std::vector<Job>& jobs, const std::string& font, const std::string& folder,
                  const std::function<std::string(const char*)>& label)
{
    const auto panel = [&](const char* file, const auto& labels)
    {
        std::vector<std::string> shown;
        for (const char* text : labels)
            shown.push_back(label(text));
        jobs.push_back({"Assets/" + folder + file,
                        Picture([font, shown] { return MenuPanel(font, shown); }, true, true)});
    };
    panel("mainmenu.tga", MainMenuLabels);
    panel("ingamemenu.tga", InGameMenuLabels);
    panel("strengthmenu.tga", StrengthMenuLabels);
    panel("networkmenu.tga", NetworkMenuLabels);
}

// The panels of each language of `languages`, translated by the catalogues
// in `localeFolder`; the lookups happen here, before the jobs run.
void AddTranslatedPanelJobs(std::vector<Job>& jobs, const std::string& font,
                            const std::string& localeFolder, const std::vector<std::string>& languages)
{
    std::setlocale(LC_MESSAGES, "C.UTF-8"); // gettext ignores LANGUAGE under "C"
    bindtextdomain("valdoran3d", localeFolder.c_str());
    bind_textdomain_codeset("valdoran3d", "UTF-8");
    for (const std::string& language : languages)
    {
        setenv("LANGUAGE", language.c_str(), 1);
        textdomain("valdoran3d"); // forgets the answers of the language before
        AddPanelJobs(jobs, font, language + "/",
                     [](const char* text) { return std::string(dgettext("valdoran3d", text)); });
    }
}

void AddOverlayJobs(std::vector<Job>& jobs, const std::string& font)
{
    jobs.push_back(
        {"Assets/redavatar.tga", Picture([] { return HudFrame(Side::Red); }, true, true)});
    jobs.push_back(
        {"Assets/greenavatar.tga", Picture([] { return HudFrame(Side::Green); }, true, true)});
    jobs.push_back({"Assets/remote.tga", Picture(RemotePicture, false, false)});
    jobs.push_back(
        {"Assets/menubgr.tga", Picture([font] { return MenuBackground(font); }, false, false)});
    AddPanelJobs(jobs, font, "", [](const char* text) { return std::string(text); });
    jobs.push_back({"Assets/arrow.tga", Picture(MenuArrow, true, true)});
    jobs.push_back({"Assets/icon.tga",
                    Picture([] { return ProgramIcon(32, IconBackground::Square); }, false, false)});
    jobs.push_back({"Avatars/tolvane.tga",
                    Picture([] { return PortraitPicture(Portrait::Tolvane); }, false, false)});
    jobs.push_back({"Avatars/quirro.tga",
                    Picture([] { return PortraitPicture(Portrait::Quirro); }, false, false)});
}

// The desktop's icons, icons/<size>.png, installed into the hicolor theme.
void AddIconJobs(std::vector<Job>& jobs)
{
    // PNG encoding bypasses Picture, which makes TGA data.
    for (const int size : kIconSizes)
        jobs.push_back(
            {"icons/" + std::to_string(size) + ".png",
             [size] { return EncodePng(ProgramIcon(size, IconBackground::Transparent).ToPng()); }});
}

// The sound bank, Sounds/<file> for every effect the game plays.
void AddSoundJobs(std::vector<Job>& jobs)
{
    for (int32_t i = 0; i < SoundEffectCount; ++i)
    {
        const auto effect = static_cast<SoundEffect>(i);
        jobs.push_back({std::string(SoundFolder) + "/" + SoundEffectFiles[i],
                        [effect] { return EncodeWav(SynthesiseEffect(effect)); }});
    }
}

// Runs the whole list on a few threads and returns false if a file could not be written. The
// workers pull indexes from one shared counter, so a long job does not hold up the rest and each
// job runs once.
bool RunJobs(const std::vector<Job>& jobs, const std::string& outDir)
{
    std::atomic<std::size_t> next{0};
    std::atomic<bool> ok{true};
    const auto worker = [&]
    {
        // next++ hands out an index and moves on in one atomic step. Each worker stops at its
        // first index past the end, so the counter finishes above jobs.size(), which does no harm.
        for (std::size_t i = next++; i < jobs.size(); i = next++)
        {
            const std::string path = outDir + "/" + jobs[i].file;
            // The error_code form reports failure without throwing. The result can be ignored
            // because a missing directory then shows up as a failed write below.
            std::error_code ignored;
            std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
            if (!WriteFileBytes(path, jobs[i].make()))
            {
                std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
                // The worker carries on, so one bad file does not stop the others; ok is never set
                // back to true.
                ok = false;
            }
        }
    };
    // hardware_concurrency may return 0 when the number is unknown, so at least one thread is
    // started: 0 gives 1, 4 gives 4 and 32 gives 8.
    const unsigned count = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < count; ++t)
        threads.emplace_back(worker);
    // The workers hold references to next, ok and the arguments, so they must all finish before
    // this function returns.
    for (std::thread& t : threads)
        t.join();
    return ok;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr,
                     "usage: valdoran_assetgen <output directory> [<locale folder> <language>...]\n");
        return 2;
    }
    const std::string font = FindFontFile({"Liberation Serif", "DejaVu Serif"});
    if (font.empty())
    {
        std::fprintf(stderr, "assetgen: neither Liberation Serif nor DejaVu Serif is installed\n");
        return 1;
    }
    std::vector<Job> jobs;
    AddModelJobs(jobs);
    AddTextureJobs(jobs);
    AddSkyJobs(jobs);
    AddOverlayJobs(jobs, font);
    if (argc >= 3)
        AddTranslatedPanelJobs(jobs, font, argv[2], std::vector<std::string>(argv + 3, argv + argc));
    AddIconJobs(jobs);
    AddSoundJobs(jobs);
    return RunJobs(jobs, argv[1]) ? 0 : 1;
}
