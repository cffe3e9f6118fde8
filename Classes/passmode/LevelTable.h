#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "passmode/LevelItem.h"

namespace tinyxml2 {
class XMLDocument;
}

namespace passmode {

// The level table: one LevelItem per row of the table file, indexed by position (entry k is
// level k). It owns the parsed document its rows' texts point into. Main thread only.
class LevelTable {
public:
    static constexpr const char* kFileName = "share/stage.xml";

    LevelTable();
    ~LevelTable();
    LevelTable(const LevelTable&) = delete;
    LevelTable& operator=(const LevelTable&) = delete;

    // Appends the rows of a table file found through the engine's files. A missing or malformed
    // file adds nothing and logs one error line naming it; false then.
    bool readFile(const std::string& filename);
    // The same for table text; `filename` names it in the error line.
    bool readText(const std::string& text, const std::string& filename);

    bool empty() const { return rows.empty(); }
    std::size_t size() const { return rows.size(); }
    // The row at that position, or null outside the table.
    const LevelItem* at(int position) const;
    const std::vector<std::unique_ptr<LevelItem>>& getRows() const { return rows; }

    // Forgets every row, so a test or tool can read another table.
    void clear();

private:
    std::vector<std::unique_ptr<tinyxml2::XMLDocument>> documents;
    std::vector<std::unique_ptr<LevelItem>> rows;
};

}  // namespace passmode
