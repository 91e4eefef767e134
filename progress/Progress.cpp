/*
 * Joins the progress file, its image in memory and the story database: loading goes from file to
 * image to story, saving goes back the same way and closes the file.
 */
#include "progress/Progress.h"

#include <utility>

#include "story/StoryDatabase.h"

namespace velmora {

Progress::Progress(std::filesystem::path folder, const FileCalls& calls)
    : file_(std::move(folder), calls) {}

std::optional<int> Progress::loadProgress(StoryDatabase& story) {
    openResult_ = file_.open();
    if (openResult_ != ProgressOpenResult::Opened) {
        return std::nullopt;
    }
    if (file_.created()) {
        // A new file stays empty until the exit; sound starts on.
        image_.soundSetting() = 1;
        return kStoryStartPage;
    }
    const int bytesRead = file_.readImage(image_);
    // The count goes along because a short file fills only part of the image.
    return restoreProgress(image_, bytesRead, story);
}

void Progress::saveProgress(const StoryDatabase& story, int mainPage) {
    // Kept in 16 bits, so mainPage must not exceed 32767.
    image_.setSavedPageIndex(static_cast<std::int16_t>(mainPage));
    image_.setVersion(kProgressVersion);
    image_.storeFrom(story);
    file_.writeImageAndClose(image_);
}

}  // namespace velmora
