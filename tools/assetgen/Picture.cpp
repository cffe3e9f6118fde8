#include "tools/assetgen/Picture.h"

#include "engine/base/Log.h"
#include "tools/assetgen/SpriteSheet.h"

namespace assetgen {

bool writePicture(OutputTree& out, TextRenderer& text, const Picture& picture) {
    Canvas canvas = picture.make(text);
    if (canvas.getWidth() <= 0) {
        engine::logError("writePicture: %s came out empty", picture.path.c_str());
        return false;
    }
    return out.writePng(picture.path, canvas);
}

bool writeUiSheet(OutputTree& out, TextRenderer& text) {
    SpriteSheet sheet;
    for (const auto* list : {&widgetPictures(), &textPictures(), &backgroundPictures()}) {
        for (const Picture& picture : *list) {
            if (!picture.inUiSheet) {
                continue;
            }
            // A picture the overlay replaces is framed from the overlay's file, so the sheet
            // shows what the file shows.
            std::string replacement = out.getOverlayFile(picture.path);
            Canvas canvas = replacement.empty() ? picture.make(text) : Canvas::loadPng(replacement);
            if (canvas.getWidth() <= 0) {
                engine::logError("writeUiSheet: no picture for %s%s%s", picture.path.c_str(),
                                 replacement.empty() ? "" : " in ", replacement.c_str());
                return false;
            }
            sheet.addFrame(picture.path, std::move(canvas));
        }
    }
    return sheet.write(out, "ui.plist", "ui.png");
}

}  // namespace assetgen
