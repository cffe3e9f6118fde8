/*
 * Loads broken scene files through SceneReader and checks three things: the text that is logged,
 * whether a node graph comes back, and what the root dialog has been told by then. A table pairs
 * each file with its exact error line. The two tests after it look at the state a fault leaves
 * behind, one for a fault the load survives and one for a fault that ends it. In each test the
 * LogCapture starts just before the read, so the captured text belongs to that load.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "SceneFileFixture.h"
#include "engine/base/RefPtr.h"
#include "support/LogCapture.h"

namespace scenefiletest {
namespace {

using engine::RefPtr;
using engine::SceneReader;

struct ErrorCase {
    const char* file;
    // The whole error line after "scene file '<file>': ".
    const char* line;
    // A wrong-kind member is logged and the load goes on; every other fault answers null.
    bool loads;
};

class SceneReaderErrorTest : public SceneFileTest {};

TEST_F(SceneReaderErrorTest, EachFaultIsOneLineNamingFileNodeAndFault) {
    const ErrorCase cases[] = {
        {"errors/Syntax.ccbi", "syntax error at line 5, column 41: string or '}' expected near '}'",
         false},
        {"errors/UnknownClass.ccbi", "root/panel/okButton: unknown node class 'Buton'", false},
        {"errors/UnknownRootClass.ccbi", "root: unknown node class 'NobodyRegisteredThis'", false},
        {"errors/MissingField.ccbi", "root/panel/score: missing required field 'font'", false},
        {"errors/MissingClass.ccbi", "root/panel: missing required field 'class'", false},
        {"errors/UnknownProperty.ccbi", "root/icon: unknown property 'positon' for class 'Sprite'",
         false},
        {"errors/WrongType.ccbi",
         "root/panel/shade: 'opacity': expected a whole number, found a string", false},
        {"errors/BadHorizontalAlignment.ccbi",
         "root/heading: 'hAlign': expected \"left\", \"center\" or \"right\"", false},
        {"errors/BadVerticalAlignment.ccbi",
         "root/heading: 'vAlign': expected \"top\", \"center\" or \"bottom\"", false},
        {"errors/WrongKindMember.ccbi",
         "root/panel/heading: member 'title' (Sprite) was not taken by its root", true},
        {"errors/UnresolvedSelector.ccbi",
         "root/okButton: control selector 'onNothing' was not resolved by its root", true},
        {"errors/BadTimeline.ccbi",
         "timelines/show/tracks[0]/keyframes[1]: keyframes must come in time order", false},
        {"errors/NotAnObject.ccbi", "the file is not a JSON object", false},
        {"errors/NoRoot.ccbi", "missing required field 'root'", false},
        {"errors/Absent.ccbi", "file not found", false},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.file);
        // Each case gets its own reader, so no root or binding of an earlier file can carry over
        // into the next.
        RefPtr<SceneReader> reader(SceneReader::create(makeLibrary()));
        testsupport::LogCapture capture;
        engine::Node* root = reader->readNodeGraphFromFile(c.file);
        std::string errors = capture.takeErrors();
        // The whole captured text is compared, so a second error line fails as surely as a missing
        // one. For errors/Absent.ccbi it must be "scene file 'errors/Absent.ccbi': file not found"
        // and a newline.
        EXPECT_EQ(errors, std::string("scene file '") + c.file + "': " + c.line + "\n");
        EXPECT_EQ(root != nullptr, c.loads);
    }
}

TEST_F(SceneReaderErrorTest, AWrongKindMemberLeavesTheRestBound) {
    RefPtr<SceneReader> reader(SceneReader::create(makeLibrary()));
    testsupport::LogCapture capture;
    auto* dialog =
        dynamic_cast<TestDialog*>(reader->readNodeGraphFromFile("errors/WrongKindMember.ccbi"));
    capture.takeErrors();
    // The cast gives null for a failed load as well as for a root of another class, so this one
    // check covers both before the dialog is used.
    ASSERT_NE(dialog, nullptr);
    // count() looks without adding; indexing the map with a missing name would insert an empty
    // entry.
    EXPECT_EQ(dialog->members.count("title"), 0u);
    EXPECT_EQ(dialog->members.count("icon"), 1u);
    EXPECT_EQ(dialog->events.back(), "loaded");
}

TEST_F(SceneReaderErrorTest, AFailedLoadCallsNoNodeLoadedCallback) {
    RefPtr<SceneReader> reader(SceneReader::create(makeLibrary()));
    testsupport::LogCapture capture;
    EXPECT_EQ(reader->readNodeGraphFromFile("errors/UnknownClass.ccbi"), nullptr);
    capture.takeErrors();
    // The root was made and its earlier member bound before the fault; it never heard "loaded"
    // and goes away with the frame's pool.
    auto* root = dynamic_cast<TestDialog*>(reader->getRootNode());
    // The reader still hands out the root it had begun, although the read itself answered null.
    ASSERT_NE(root, nullptr);
    // The full list is compared: the icon's binding is there, and nothing after the fault was
    // reported.
    EXPECT_EQ(root->events, (std::vector<std::string>{"member icon: sprite"}));
}

}  // namespace
}  // namespace scenefiletest
