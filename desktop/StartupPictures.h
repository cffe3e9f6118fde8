#pragma once

#include <string>

// The picture files a start of the game loads before its first frame, remembered in a text file
// in the data folder (one full path a line) so that the next start decodes them ahead on helper
// threads (TextureCache::prefetch) while the window opens and the game sets up. A missing or
// stale list only costs that head start. Main thread only.
class StartupPictures {
public:
    explicit StartupPictures(std::string listPath);
    // Stops the helpers (a start that gave up early may leave some decoding).
    ~StartupPictures();
    StartupPictures(const StartupPictures&) = delete;
    StartupPictures& operator=(const StartupPictures&) = delete;

    // Starts decoding the pictures the last start loaded.
    void prefetch();
    // Once the first frame is shown: writes down what this start loaded (when it differs) and
    // lets go of what was decoded ahead for nothing. Later calls do nothing.
    void remember();

private:
    std::string listPath;
    std::string lastList;
    bool remembered = false;
};
