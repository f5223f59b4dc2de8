#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QObject;
class QWidget;

namespace vn {

// One place in the manual: a page of the help folder and an anchor on it. Windows ask for a
// topic by its id; the window whose object name is given opens it with F1 as well.
struct HelpTopic {
    std::string_view id;
    std::string_view page;   // file name in the help folder
    std::string_view anchor; // empty: the top of the page
    std::string_view window; // object name of the window it explains; empty for none
};

const std::vector<HelpTopic>& helpTopics();
// The topic of an id; the contents when the id is unknown.
const HelpTopic& helpTopic(std::string_view id);
// The topic of the nearest window around `widget` that has one; the contents for none.
const HelpTopic& helpTopicFor(const QWidget* widget);
inline constexpr std::string_view kContentsTopic = "contents";

// Where the manual is: $VARNOLT_HELP when set, else share/varnolt/help above the running
// program's folder (as the build and an installation lay it out), else the system's copy.
// Empty when none is there.
std::string helpFolder();

// Shows a topic. The default opens the manual's window inside the program (it works without a
// web browser and never hands a local file to another program); tests put a recorder in.
using HelpOpener = std::function<void(const HelpTopic& topic, QWidget* from)>;
void showHelp(std::string_view topicId, QWidget* from = nullptr);
// Replaces the opener; answers the one it replaced.
HelpOpener setHelpOpener(HelpOpener opener);

// F1 anywhere in the program opens the topic of the window it was pressed in.
void installHelpKey(QObject* application);

} // namespace vn
