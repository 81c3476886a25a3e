/*
 * Builds the in-memory archive members that a game test packs. Four UI pages share one stylesheet,
 * the system font is stored under both font names, and the text strings go into a string table.
 * fixturePages pairs each page with the document path that GameDataTables gives it. englishTexts
 * supplies the keys that the pages' buttons carry, and stringTable turns such entries into a
 * member. The buttons' onclick attributes chain calls and document loads, so clicks move between
 * the title, HUD, pause and restart pages.
 */
#include "tests/game/app/FixturePages.h"

#include <fstream>
#include <iterator>

#include "game/manager/GameDataTables.h"
#include "tests/core/file/TempDirectory.h"

namespace trellin_test {

namespace {

// The font is read from the host system. If the file cannot be opened, fileBytes yields empty
// bytes and both font members are packed empty.
const char* const FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Every div is absolutely positioned, 200px wide at left 412px, so pages set only each element's
// top. The three HUD buttons override this by id to sit at the left edge, the centre (462 to 562)
// and the right edge (904 + 120 = 1024) of a 1024-wide screen.
const char* const STYLE =
    "body { font-family: DejaVu Sans; font-size: 20px; }"
    "div { display: block; position: absolute; left: 412px; width: 200px; height: 60px; }"
    ".button { background-color: #606060; }"
    "#left { left: 0px; top: 0px; width: 120px; height: 100px; }"
    "#pause { left: 462px; top: 0px; width: 100px; height: 100px; }"
    "#right { left: 904px; top: 0px; width: 120px; height: 100px; }";

// Wraps a body in the rml root and head, so every page gets the same title and stylesheet. The
// argument must carry its own body element.
std::string document(const std::string& body) {
    return "<rml><head><title>page</title><style>" + std::string(STYLE) + "</style></head>" + body +
           "</rml>";
}

// The title's body carries its page name; the HUD is found by its path.
const char* const TITLE =
    "<body id=\"ludra_title_screen\">"
    "<div id=\"latest_score\" style=\"top: 210px;\">-</div>"
    "<div id=\"best_score\" style=\"top: 240px;\">-</div>"
    "<div class=\"button\" id=\"start\" style=\"top: 300px;\" onclick=\"call play_sound; call "
    "start_game; "
    "load_document ludra_hud.rml\">S_START</div>"
    "<div class=\"button\" id=\"music_toggle\" style=\"top: 380px;\" onclick=\"call "
    "music_toggle\">-</div>"
    "<div class=\"button\" id=\"bonus_toggle\" style=\"top: 460px;\" onclick=\"call "
    "toggle_bonus_distance\">"
    "-</div></body>";
// The HUD shows game_score starting at 0, and its left and right buttons call the move handlers.
const char* const HUD =
    "<body><div id=\"game_score\" style=\"top: 110px;\">0</div>"
    "<div class=\"button\" id=\"left\" onclick=\"call player_move_left\">L</div>"
    "<div class=\"button\" id=\"pause\" onclick=\"ludra_pause.rml\">P</div>"
    "<div class=\"button\" id=\"right\" onclick=\"call player_move_right\">R</div></body>";
// Loading this page calls pause_game. Resume goes back to the HUD, and quit kills the game and
// loads the title page.
const char* const PAUSE =
    "<body id=\"ludra_pause\" onpostload=\"call pause_game\">"
    "<div class=\"button\" id=\"resume\" style=\"top: 250px;\" onclick=\"call play_sound; call "
    "resume_game; "
    "load_document ludra_hud.rml\">S_RESTART</div>"
    "<div class=\"button\" id=\"quit\" style=\"top: 350px;\" onclick=\"call play_sound; call "
    "kill_game; "
    "load_document ludra_title_screen.rml\">S_MAIN_MENU</div></body>";
// Loading this page calls submit_score. "again" restarts into the HUD, and quit kills the game and
// loads the title page.
const char* const RESTART =
    "<body id=\"ludra_restart\" onpostload=\"call submit_score\">"
    "<div id=\"current_score\" style=\"top: 210px;\">-</div>"
    "<div id=\"best_score\" style=\"top: 240px;\">-</div>"
    "<div class=\"button\" id=\"again\" style=\"top: 300px;\" onclick=\"call play_sound; call "
    "restart_game; "
    "load_document ludra_hud.rml\">S_RESTART</div>"
    "<div class=\"button\" id=\"quit\" style=\"top: 400px;\" onclick=\"call play_sound; call "
    "kill_game; "
    "load_document ludra_title_screen.rml\">S_MAIN_MENU</div></body>";

// Reads a whole file as binary. A path that cannot be opened gives empty bytes, not an error.
trellin::Bytes fileBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return trellin::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// Each page goes through document and then bytesOf. The font is read once and reused for both font
// names.
std::vector<trellin::PakMember> fixturePages() {
    const trellin::Bytes font = fileBytes(FONT);
    return {
        {GameDataTables::TITLE_PAGE.document, bytesOf(document(TITLE))},
        {GameDataTables::HUD_PAGE.document, bytesOf(document(HUD))},
        {GameDataTables::PAUSE_PAGE.document, bytesOf(document(PAUSE))},
        {GameDataTables::RESTART_PAGE.document, bytesOf(document(RESTART))},
        {std::string(GameDataTables::DATA_FOLDER) + GameDataTables::FONT_FOLDER +
             GameDataTables::FONTS[0],
         font},
        {std::string(GameDataTables::DATA_FOLDER) + GameDataTables::FONT_FOLDER +
             GameDataTables::FONTS[1],
         font},
    };
}

// Key-to-text pairs for the string table. S_START, S_RESTART and S_MAIN_MENU are the labels the
// pages' buttons carry.
trellin::StringTableEntries englishTexts() {
    return {{"S_START", "Start"}, {"S_MUSIC", "Music"},        {"S_ON", "On"},
            {"S_OFF", "Off"},     {"S_RESTART", "Play again"}, {"S_MAIN_MENU", "Menu"}};
}

trellin::PakMember stringTable(const std::string& path, const trellin::StringTableEntries& texts) {
    trellin::PakMember member{path, {}};
    std::string error;
    // On failure the partly built bytes are cleared and the error text is dropped. The caller sees
    // an empty member, and GameTest::boot asserts that it is non-empty.
    if (!trellin::buildStringTable(texts, member.bytes, error)) {
        member.bytes.clear();
    }
    return member;
}

}  // namespace trellin_test
