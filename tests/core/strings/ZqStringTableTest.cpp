/*
 * Checks that string tables load from a pak archive built with the tool writers, in three
 * languages, and from hand-laid bytes covering short, malformed and odd files. Also checks how
 * Locale reads a language from LANG-style text. A lookup of a missing key, or any lookup on an
 * unloaded table, gives "*untranslated*". Before each edge-case load, pool blocks are filled with
 * non-zero bytes. The file manager's use is then checked once the table is destroyed.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/file/FileMemory.h"
#include "core/strings/Locale.h"
#include "core/strings/ZqStringTable.h"
#include "tests/core/file/ManagerUse.h"
#include "tests/core/file/TempDirectory.h"
#include "tools/datawriter/PakWriter.h"
#include "tools/datawriter/StringTableWriter.h"

using namespace orvo;
using trellin::Bytes;
using trellin_test::TempDirectory;

namespace {

// Trailing NUL bytes are dropped so a stored terminator does not count; bytes "one\0" give "one".
std::string textOf(const ZqText& text) {
    const Array<unsigned char>& bytes = text.getBytes();
    std::string s(bytes.begin(), bytes.end());
    while (!s.empty() && s.back() == '\0') {
        s.pop_back();
    }
    return s;
}

// The text is returned even when getString fails, so the fallback text can be compared; found is
// optional.
std::string lookup(const ZqStringTable& table, const char* key, bool* found = nullptr) {
    ZqText text;
    const bool ok = table.getString(key, text);
    if (found != nullptr) {
        *found = ok;
    }
    return textOf(text);
}

Bytes table(const trellin::StringTableEntries& entries) {
    Bytes bytes;
    std::string error;
    // A writer failure is a nonfatal expectation, and whatever bytes were produced are still
    // returned.
    EXPECT_TRUE(trellin::buildStringTable(entries, bytes, error)) << error;
    return bytes;
}

// Each value becomes a 32-bit word via putU32, followed by the tail's raw bytes; words({1, key,
// 3}, "abc\0") is a count of 1, one key and offset pair, then the texts.
Bytes words(std::initializer_list<uint32_t> values, const std::string& tail) {
    Bytes b;
    for (uint32_t v : values) {
        trellin::putU32(b, v);
    }
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
}

// The blocks the memory pools hand out next hold no zero byte, as in a game that has run a
// while: a text read past the end of its block runs on instead of finding a NUL there by luck.
void dirtyBlocksUpTo(std::size_t largest) {
    std::vector<void*> blocks;
    // Eight blocks of every size up to largest are taken and filled with 'x' before any is
    // released, so each allocation gets a distinct block.
    for (std::size_t bytes = 1; bytes <= largest; ++bytes) {
        for (int i = 0; i < 8; ++i) {
            if (void* block = FileMemory::allocate(bytes, 0)) {
                std::memset(block, 'x', bytes);
                blocks.push_back(block);
            }
        }
    }
    for (void* block : blocks) {
        FileMemory::release(block);
    }
}

}  // namespace

TEST(ZqStringTable, LanguagesFromTheArchive) {
    TempDirectory dir;
    const struct {
        const char* file;
        const char* start;
    } languages[] = {{"strings_english.bin", "Start"},
                     {"strings_french.bin", "Démarrer"},
                     {"strings_german.bin", "Los geht’s"}};
    std::vector<trellin::PakMember> members;
    for (const auto& l : languages) {
        members.push_back({std::string("scripts/Rml/Locale/") + l.file,
                           table({{"S_START", l.start}, {"S_EMPTY", ""}, {"S_PAUSE", "||"}})});
    }
    Bytes image;
    std::string error;
    ASSERT_TRUE(trellin::buildPak(members, image, error));
    dir.write("trellin.pak", image);
    // The root path is the pak file itself, so the member paths below are found inside it.
    FileBase::setRootPath((dir / "trellin.pak").c_str());

    ZqStringTable strings;
    EXPECT_FALSE(strings.isLoaded());
    for (const auto& l : languages) {
        // The same table object is reloaded for each language, so each load replaces the previous
        // table.
        ASSERT_TRUE(strings.load(ZqString("scripts/Rml/Locale/") + l.file)) << l.file;
        EXPECT_EQ(lookup(strings, "S_START"), l.start);
        bool found = false;
        EXPECT_EQ(lookup(strings, "S_EMPTY", &found), "");
        EXPECT_TRUE(found);
        EXPECT_EQ(lookup(strings, "S_MISSING", &found), "*untranslated*");
        EXPECT_FALSE(found);
    }
    // A member missing from the archive fails and unloads the table that was held, so lookups fall
    // back again.
    EXPECT_FALSE(strings.load("scripts/Rml/Locale/strings_klingon.bin"));
    EXPECT_FALSE(strings.isLoaded());
    EXPECT_EQ(lookup(strings, "S_START"), "*untranslated*");
}

TEST(ZqStringTable, EdgeCasesOfTheFile) {
    // The table stores key hashes, not key text, so the hash of "K" is written as the key word.
    const uint32_t key = HashString::calculateHash("K");
    // Offsets count from the start of the texts: with "abc\0", offset 3 is the NUL and gives "",
    // while 4 (the end) and 40 are refused as untranslated without failing the load.
    const struct {
        const char* what;
        Bytes file;
        bool loads;
        const char* text;  // of key K
    } cases[] = {
        {"no entries", words({0}, ""), true, "*untranslated*"},
        {"first of two entries wins", words({2, key, 0, key, 4}, std::string("one\0two\0", 8)),
         true, "one"},
        {"offset at a NUL", words({1, key, 3}, std::string("abc\0", 4)), true, ""},
        // Longer than the link a free block holds at its start, which has zero bytes.
        {"last text without its NUL", words({1, key, 0}, "a last text"), true, "a last text"},
        {"offset beyond the texts", words({1, key, 40}, std::string("abc\0", 4)), true,
         "*untranslated*"},
        {"offset at the end of the texts", words({1, key, 4}, std::string("abc\0", 4)), true,
         "*untranslated*"},
        {"shorter than its entries", words({3, key, 0}, ""), false, "*untranslated*"},
        {"huge count", words({0xFFFFFFFFu}, "xxxxxxxx"), false, "*untranslated*"},
        {"shorter than the count", Bytes{1, 0}, false, "*untranslated*"},
        {"empty", Bytes{}, false, "*untranslated*"},
    };
    TempDirectory dir;
    FileBase::setRootPath(dir.path().c_str());
    for (const auto& c : cases) {
        dir.write("table.bin", c.file);
        // The pools are dirtied a little past the file's size, so a text missing its NUL cannot
        // end on a stray zero in the buffer it is loaded into.
        dirtyBlocksUpTo(c.file.size() + 16);
        const trellin_test::ManagerUse use;
        {
            ZqStringTable strings;
            EXPECT_EQ(strings.load("table.bin"), c.loads) << c.what;
            EXPECT_EQ(lookup(strings, "K"), c.text) << c.what;
            EXPECT_EQ(strings.isLoaded(), c.loads) << c.what;
        }
        // This is checked after the table's scope ends, so it covers both failed and successful
        // loads.
        EXPECT_TRUE(use.unchanged()) << c.what;
    }
}

// Only a lowercase two-letter code of a known language counts; the country and encoding after it
// are ignored, so "FR", "f" and "pt_BR" give UNKNOWN.
TEST(Locale, LanguageFromLang) {
    const struct {
        const char* lang;
        int32_t language;
    } cases[] = {{"en_GB.UTF-8", Locale::ENGLISH}, {"fr_CA.UTF-8", Locale::FRENCH},
                 {"it", Locale::ITALIAN},          {"de_DE", Locale::GERMAN},
                 {"es_ES.UTF-8", Locale::SPANISH}, {"FR", Locale::UNKNOWN},
                 {"f", Locale::UNKNOWN},           {"", Locale::UNKNOWN},
                 {"pt_BR", Locale::UNKNOWN},       {"C", Locale::UNKNOWN}};
    for (const auto& c : cases) {
        EXPECT_EQ(Locale::languageFromText(c.lang), c.language) << c.lang;
    }
}

// LANG is read until it is found once; later changes are not seen.
TEST(Locale, SystemLanguageIsReadOnce) {
    unsetenv("LANG");
    // With LANG unset the answer is UNKNOWN and is not kept, so the next call reads LANG again.
    EXPECT_EQ(Locale::getSystemLanguage(), Locale::UNKNOWN);
    setenv("LANG", "de_AT.UTF-8", 1);
    EXPECT_EQ(Locale::getSystemLanguage(), Locale::GERMAN);
    setenv("LANG", "fr_FR.UTF-8", 1);
    EXPECT_EQ(Locale::getSystemLanguage(), Locale::GERMAN);
    // Finding the system language leaves currentLanguage_ at ENGLISH.
    EXPECT_EQ(Locale::currentLanguage_, Locale::ENGLISH);
}
