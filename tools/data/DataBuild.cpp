/*
 * Runs the game's data build as a fixed table of step functions over one DataBuild, which each
 * step uses to read sources under the data folder and to record archive members and loose run
 * files. run() stops at the first failing step and puts that step's name before its error. write()
 * packs the recorded members into a single image first, then writes each run file and lastly the
 * image under the run folder. The source helpers return names and documents sorted by file name,
 * and uniqueNames rejects a set whose names repeat or collide in their hash.
 */
#include "tools/data/DataBuild.h"

#include <algorithm>
#include <filesystem>

#include "core/hash/HashString.h"

namespace trellin {

namespace fs = std::filesystem;

namespace {

// One row of STEPS: the name put before a failing step's error, and the step function, which
// reports its failure through the same string.
struct BuildStep {
    const char* name;
    bool (*run)(DataBuild&, std::string&);
};

// What goes into the game's data, in order: each step may use what earlier ones made.
const BuildStep STEPS[] = {
    {"shaders", buildShaders}, {"lights", buildLights}, {"textures", buildTextures},
    {"meshes", buildMeshes},   {"models", buildModels}, {"strings", buildStrings},
    {"pages", buildPages},     {"fonts", buildFonts},   {"sounds", buildSounds},
    {"music", buildMusic},
};

}  // namespace

DataBuild::DataBuild(const std::string& dataFolder) : dataFolder_(dataFolder) {}

bool DataBuild::run(std::string& error) {
    for (const BuildStep& step : STEPS) {
        if (!step.run(*this, error)) {
            // For example, a failure in the textures step reads "textures: " followed by that
            // step's own message.
            error = std::string(step.name) + ": " + error;
            return false;
        }
    }
    return true;
}

// A linear search returning the first member added under path; addMember keeps every member it is
// given, in order.
const Bytes* DataBuild::member(const std::string& path) const {
    for (const PakMember& m : members_) {
        if (m.path == path) {
            return &m.bytes;
        }
    }
    return nullptr;
}

bool DataBuild::archive(Bytes& image, std::string& error) const {
    return buildPak(members_, image, error);
}

namespace {

bool writeRunFile(const std::string& runFolder, const std::string& file, const Bytes& bytes,
                  std::string& error) {
    const fs::path path = fs::path(runFolder) / file;
    std::error_code ec;
    // Parent folders are made first so nested run-file paths can be written; a failure names the
    // folder and gives the system's message.
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
        error = "cannot create " + path.parent_path().string() + ": " + ec.message();
        return false;
    }
    return writeFileBytes(path.string(), bytes, error);
}

}  // namespace

bool DataBuild::write(const std::string& runFolder, std::string& error) const {
    Bytes image;
    // The image is built before anything is written, so a failing archive leaves the run folder
    // untouched.
    if (!archive(image, error)) {
        return false;
    }
    for (const auto& file : runFiles_) {
        if (!writeRunFile(runFolder, file.first, file.second, error)) {
            return false;
        }
    }
    // The archive last: the build takes it as the sign that the whole data is there.
    return writeRunFile(runFolder, ARCHIVE_PATH, image, error);
}

bool DataBuild::readSource(const std::string& path, std::string& text, std::string& error) const {
    Bytes bytes;
    if (!readFileBytes((fs::path(dataFolder_) / path).string(), bytes, error)) {
        return false;
    }
    text.assign(bytes.begin(), bytes.end());
    return true;
}

// Matching names are appended to names and then the whole vector is sorted, including entries
// already there; extensions must match exactly, dot included. If the folder can't be opened, ec is
// set, the loop body never runs and the error is returned.
bool DataBuild::listSources(const std::string& folder, const std::vector<std::string>& extensions,
                            std::vector<std::string>& names, std::string& error) const {
    std::error_code ec;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(fs::path(dataFolder_) / folder, ec)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() &&
            std::find(extensions.begin(), extensions.end(), extension) != extensions.end()) {
            names.push_back(entry.path().filename().string());
        }
    }
    if (ec) {
        error = "cannot list " + folder + ": " + ec.message();
        return false;
    }
    std::sort(names.begin(), names.end());
    return true;
}

bool DataBuild::readDocuments(const std::string& folder, std::vector<SourceDocument>& documents,
                              std::string& error) const {
    std::vector<std::string> names;
    if (!listSources(folder, {".txt"}, names, error)) {
        return false;
    }
    for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        std::string text;
        SourceDocument document;
        if (!readSource(path, text, error) || !document.parse(text, path, error)) {
            return false;
        }
        documents.push_back(document);
    }
    return true;
}

void DataBuild::addMember(const std::string& path, const Bytes& bytes) {
    members_.push_back(PakMember{path, bytes});
}

// A later file for the same path replaces the earlier one.
void DataBuild::addRunFile(const std::string& path, const Bytes& bytes) { runFiles_[path] = bytes; }

void DataBuild::addStaticObjects(const std::string& stem, const StaticObjectFiles& files) {
    addMember(stem + ".objects", files.objects);
    addMember(stem + ".ids", files.ids);
    // The data and fixup pair goes in only when both are non-empty; with stem "x" and binBlocks
    // set they become x.binblock_data and x.binblock_fixup.
    if (!files.data.empty() && !files.fixup.empty()) {
        const std::string kind = files.binBlocks ? ".binblock" : ".array";
        addMember(stem + kind + "_data", files.data);
        addMember(stem + kind + "_fixup", files.fixup);
    }
}

bool DataBuild::uniqueNames(const std::vector<std::string>& names, const std::string& set,
                            std::string& error) {
    // Each hash maps to the first name seen with it. Equal names always share a hash and are
    // reported as a repeated name; two different names with one hash are reported as a hash
    // collision.
    std::map<uint32_t, std::string> seen;
    for (const std::string& name : names) {
        const uint32_t hash = orvo::HashString::calculateHash(name.c_str());
        const auto known = seen.find(hash);
        if (known != seen.end()) {
            error = set + ": " +
                    (known->second == name
                         ? "two records are named " + name
                         : known->second + " and " + name + " have the same name hash");
            return false;
        }
        seen[hash] = name;
    }
    return true;
}

}  // namespace trellin
