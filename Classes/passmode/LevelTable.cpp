/*
 * Loads the level table from XML and keeps its rows in file order, so that a row's position is its
 * level number. Numbers are converted while reading, but the target and candy texts stay pointers
 * into the parsed document. The table therefore stores the documents beside the rows and drops
 * both together. Text that fails to parse is rejected before any row is added.
 */
#include "passmode/LevelTable.h"

#include <tinyxml2.h>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "passmode/LevelNumbers.h"

namespace passmode {

namespace {

// The text of a child element, or null when the row has no such child or it holds no text.
const char* childText(const tinyxml2::XMLElement& row, const char* name) {
    const tinyxml2::XMLElement* child = row.FirstChildElement(name);
    return child == nullptr ? nullptr : child->GetText();
}

std::unique_ptr<LevelItem> readRow(const tinyxml2::XMLElement& element) {
    auto row = std::make_unique<LevelItem>();
    struct Required {
        LevelItem::Field field;
        int LevelItem::*value;
    };
    // Pairs each field flag with the member it fills, so a new required number needs one more
    // entry here and a name from levelFieldName.
    static constexpr Required kRequired[] = {
        {LevelItem::kStageId, &LevelItem::stageid},     {LevelItem::kMove, &LevelItem::move},
        {LevelItem::kOneStar, &LevelItem::onestar},     {LevelItem::kTwoStar, &LevelItem::twostar},
        {LevelItem::kThreeStar, &LevelItem::threestar},
    };
    for (const Required& required : kRequired) {
        const char* text = childText(element, levelFieldName(required.field));
        if (text == nullptr) {
            // The flag is what tells an absent number from a written 0, since null text is read as
            // 0 just below.
            row->missingFields |= required.field;
        }
        (*row).*required.value = readLevelNumber(text);
    }
    // Not copied: these pointers stay valid just as long as the document does, and are null when
    // the element is absent or has no text.
    row->targetText = childText(element, "target");
    row->candyText = childText(element, "candy");
    // An optional element: without it the member keeps its default, while an element without text
    // sets it to 0.
    if (const tinyxml2::XMLElement* type = element.FirstChildElement("stagetype")) {
        row->stageType = readLevelNumber(type->GetText());
    }
    return row;
}

}  // namespace

// The constructor and destructor are defined here because the header merely declares XMLDocument,
// and destroying a unique_ptr to it needs the full type.
LevelTable::LevelTable() = default;
LevelTable::~LevelTable() = default;

bool LevelTable::readFile(const std::string& filename) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    if (!files.isFileExist(filename)) {
        engine::logError("level table '%s': the file is missing; every level stays locked",
                         filename.c_str());
        return false;
    }
    return readText(files.getStringFromFile(filename), filename);
}

bool LevelTable::readText(const std::string& text, const std::string& filename) {
    auto document = std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
    document->Parse(text.data(), text.size());
    const tinyxml2::XMLElement* root = document->RootElement();
    if (document->Error() || root == nullptr) {
        engine::logError("level table '%s': malformed (%s); every level stays locked",
                         filename.c_str(),
                         document->Error() ? document->ErrorStr() : "no root element");
        return false;
    }
    // Every child element of the root becomes a row, whatever its name. Rows are appended, so
    // after a file with 3 rows the first row of the next file gets position 3.
    for (const tinyxml2::XMLElement* element = root->FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement()) {
        rows.push_back(readRow(*element));
    }
    // Moving the unique_ptr leaves the document at its address, so the text pointers in the new
    // rows remain valid.
    documents.push_back(std::move(document));
    return true;
}

const LevelItem* LevelTable::at(int position) const {
    if (position < 0 || static_cast<std::size_t>(position) >= rows.size()) {
        return nullptr;
    }
    return rows[static_cast<std::size_t>(position)].get();
}

void LevelTable::clear() {
    // Rows go first, so none is left pointing into a destroyed document. Pointers handed out by
    // at() are invalid after this call.
    rows.clear();
    documents.clear();
}

}  // namespace passmode
