// Saved progress as the reader uses it: loaded once at start-up, saved once at a normal exit.
// Between the two the file stays open and locked, which is what keeps a second copy of the
// reader from running.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "progress/ProgressFile.h"
#include "progress/ProgressImage.h"

namespace velmora {

class StoryDatabase;

class Progress {
  public:
    // The progress file is folder / ProgressFile::kFileName, written through `calls`.
    explicit Progress(std::filesystem::path folder, const FileCalls& calls = FileCalls::system());

    // Opens or creates the file and restores the story database from it. Returns the page
    // index to start at, or std::nullopt when the file could not be opened (openResult() says
    // why: another reader holds it, or it can be neither opened nor created); then nothing was
    // read. A newly created file starts at the story's start page with sound on.
    std::optional<int> loadProgress(StoryDatabase& story);
    // What the last loadProgress found when it opened the file.
    ProgressOpenResult openResult() const { return openResult_; }
    // What the last failed load or save met (fault None when nothing failed).
    const ProgressTrouble& trouble() const { return file_.trouble(); }
    const ProgressFile& file() const { return file_; }

    // Stores mainPage (the main section's page, not a side page being shown), the format
    // version and everything the story database keeps between runs into the image, writes the
    // whole image and closes the file. Writes nothing when loadProgress did not open the file.
    // A save that fails leaves trouble() fault CannotSave.
    void saveProgress(const StoryDatabase& story, int mainPage);

    // Nonzero: sound effects on. Saved with the image.
    std::uint8_t& soundSetting() { return image_.soundSetting(); }
    const ProgressImage& image() const { return image_; }

  private:
    ProgressFile file_;
    ProgressImage image_;
    ProgressOpenResult openResult_ = ProgressOpenResult::CannotOpenOrCreate;
};

}  // namespace velmora
