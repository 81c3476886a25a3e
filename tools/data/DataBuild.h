#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/manager/GameDataTables.h"
#include "tools/data/Mesh.h"
#include "tools/data/SourceDocument.h"
#include "tools/datawriter/PakWriter.h"
#include "tools/datawriter/StaticObjectWriter.h"

namespace trellin {

// Where the archive goes and where the game finds its engine data inside it: the game's names.
using GameDataTables::ARCHIVE_PATH;
using GameDataTables::DATA_FOLDER;

// Builds the game's data from the sources in a data folder: each step of the build table
// reads its own sources and adds archive members. What one step makes that a later one uses
// (texture names, meshes) is kept here. The result depends only on the sources, so that the
// archive is the same byte for byte on every build.
class DataBuild {
public:
    explicit DataBuild(const std::string& dataFolder);

    // Runs every step in table order; false with the first error.
    bool run(std::string& error);
    // Writes the archive and the loose files under runFolder (as the game's working folder);
    // false with a reason.
    bool write(const std::string& runFolder, std::string& error) const;
    // The archive image of what run() made.
    bool archive(Bytes& image, std::string& error) const;
    // The bytes of the archive member at path, null when run() made none.
    const Bytes* member(const std::string& path) const;
    // What the game reads beside the archive (the music), by path under the run folder.
    const std::map<std::string, Bytes>& runFiles() const { return runFiles_; }

    // ---- For the steps ----
    const std::string& dataFolder() const { return dataFolder_; }
    // Parses every "*.txt" of a folder under the data folder, in name order.
    bool readDocuments(const std::string& folder, std::vector<SourceDocument>& documents,
                       std::string& error) const;
    // The names of the files of a folder under the data folder whose extension is one of
    // those given (".rml"), in name order.
    bool listSources(const std::string& folder, const std::vector<std::string>& extensions,
                     std::vector<std::string>& names, std::string& error) const;
    // Reads one source file under the data folder.
    bool readSource(const std::string& path, std::string& text, std::string& error) const;
    void addMember(const std::string& path, const Bytes& bytes);
    // A file the game reads from its working folder rather than from the archive.
    void addRunFile(const std::string& path, const Bytes& bytes);
    void addStaticObjects(const std::string& stem, const StaticObjectFiles& files);
    // False, naming the pair, when two names of one set are equal or share a name hash.
    static bool uniqueNames(const std::vector<std::string>& names, const std::string& set,
                            std::string& error);

    std::set<std::string> textures;      // every texture name, of every group
    std::map<std::string, Mesh> meshes;  // the meshes models draw, by name
    std::set<std::string> materials;     // every material name, of every model

private:
    std::string dataFolder_;
    std::vector<PakMember> members_;
    std::map<std::string, Bytes> runFiles_;
};

// The steps of the build table, in order.
bool buildShaders(DataBuild& build, std::string& error);
bool buildLights(DataBuild& build, std::string& error);
bool buildTextures(DataBuild& build, std::string& error);
bool buildMeshes(DataBuild& build, std::string& error);
bool buildModels(DataBuild& build, std::string& error);
bool buildStrings(DataBuild& build, std::string& error);
bool buildPages(DataBuild& build, std::string& error);
bool buildFonts(DataBuild& build, std::string& error);
bool buildSounds(DataBuild& build, std::string& error);
bool buildMusic(DataBuild& build, std::string& error);

}  // namespace trellin
