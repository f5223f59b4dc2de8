/*
 * Reads the visible texts of one application window from the AT-SPI accessibility tree over D-Bus,
 * within a time budget. connect must succeed first; it finds the accessibility bus address and
 * opens a connection that windowTexts reuses. windowTexts walks from the registry's desktop to
 * each application, keeps the one whose bus connection belongs to the asked process, and picks the
 * accessible window by title and position. It then collects the names and field contents beneath
 * that window. A single Reader carries the deadline, and every D-Bus call it makes gets only the
 * time left.
 */
#include "send/x11/worker/AccessibleTree.h"

#include "send/desktop/Desktop.h"
#include "send/language/TextScan.h"

#include <atspi/atspi-constants.h>
#include <climits>
#include <cstdlib>
#include <gio/gio.h>

namespace vn::x11 {
namespace {

constexpr std::size_t kChildLimit = 512; // children read per object
constexpr int kDepthLimit = 32;
constexpr int kTextLimit = 1024; // characters read from one field
// The limit is the sum of the four absolute differences of x, y, width and height. Example: off by
// 3 in x and 4 in width gives 7, which is accepted.
constexpr long kSamePlace = 8;   // pixels an untitled window may lie off the X window

using Clock = std::chrono::steady_clock;
using Deadline = Clock::time_point;

// One object of the tree: the bus name of its program and its object path.
struct Node {
    std::string bus;
    std::string path;
};

struct VariantDeleter {
    void operator()(GVariant* value) const {
        if (value != nullptr)
            g_variant_unref(value);
    }
};
using Variant = std::unique_ptr<GVariant, VariantDeleter>;

bool isTextField(guint32 role) {
    return role == ATSPI_ROLE_ENTRY || role == ATSPI_ROLE_TEXT || role == ATSPI_ROLE_PARAGRAPH ||
           role == ATSPI_ROLE_COMBO_BOX || role == ATSPI_ROLE_SPIN_BUTTON ||
           role == ATSPI_ROLE_DOCUMENT_TEXT;
}

long distance(const TextsQuestion::Rect& a, const TextsQuestion::Rect& b) {
    // The differences are taken in long so that extreme int extents cannot overflow.
    return std::labs(long{a.x} - b.x) + std::labs(long{a.y} - b.y) +
           std::labs(long{a.width} - b.width) + std::labs(long{a.height} - b.height);
}

bool sameTitle(const std::string& accessibleName, const std::string& title) {
    // The accessible name is cut the same way X window titles are cut, so a long title can still
    // compare equal.
    return accessibleName.substr(0, utf8PrefixLength(accessibleName, kWindowTextLimit)) == title;
}

// The calls of one question, all within one deadline.
class Reader {
public:
    Reader(GDBusConnection* bus, Deadline deadline) : m_bus(bus), m_deadline(deadline) {}

    bool timeLeft() const { return Clock::now() < m_deadline; }

    std::vector<Node> children(const Node& node) {
        std::vector<Node> result;
        Variant reply = call(node.bus, node.path, ATSPI_DBUS_INTERFACE_ACCESSIBLE, "GetChildren",
                             nullptr, "(a(so))");
        if (!reply)
            return result;
        GVariantIter* iter = nullptr;
        g_variant_get(reply.get(), "(a(so))", &iter);
        const gchar* bus = nullptr;
        const gchar* path = nullptr;
        // The "&s" and "&o" forms borrow strings from the reply; they are copied into the Node
        // before the iterator is freed.
        while (result.size() < kChildLimit && g_variant_iter_next(iter, "(&s&o)", &bus, &path))
            result.push_back({bus, path});
        g_variant_iter_free(iter);
        return result;
    }

    std::optional<guint32> role(const Node& node) {
        Variant reply =
            call(node.bus, node.path, ATSPI_DBUS_INTERFACE_ACCESSIBLE, "GetRole", nullptr, "(u)");
        if (!reply)
            return std::nullopt;
        guint32 value = 0;
        g_variant_get(reply.get(), "(u)", &value);
        return value;
    }

    std::string name(const Node& node) {
        Variant reply = call(node.bus, node.path, "org.freedesktop.DBus.Properties", "Get",
                             g_variant_new("(ss)", ATSPI_DBUS_INTERFACE_ACCESSIBLE, "Name"), "(v)");
        if (!reply)
            return {};
        GVariant* inner = nullptr;
        g_variant_get(reply.get(), "(v)", &inner);
        // A "v" extraction returns its own reference, which the Variant releases.
        Variant value(inner);
        if (!g_variant_is_of_type(value.get(), G_VARIANT_TYPE_STRING))
            return {};
        return g_variant_get_string(value.get(), nullptr);
    }

    std::string fieldText(const Node& node) {
        Variant reply = call(node.bus, node.path, ATSPI_DBUS_INTERFACE_TEXT, "GetText",
                             g_variant_new("(ii)", 0, kTextLimit), "(s)");
        if (!reply)
            return {};
        const gchar* text = nullptr;
        g_variant_get(reply.get(), "(&s)", &text);
        return text;
    }

    std::optional<TextsQuestion::Rect> extents(const Node& node) {
        Variant reply = call(node.bus, node.path, ATSPI_DBUS_INTERFACE_COMPONENT, "GetExtents",
                             g_variant_new("(u)", guint32{ATSPI_COORD_TYPE_SCREEN}), "((iiii))");
        if (!reply)
            return std::nullopt;
        TextsQuestion::Rect rect;
        g_variant_get(reply.get(), "((iiii))", &rect.x, &rect.y, &rect.width, &rect.height);
        return rect;
    }

    // The process behind a program's bus name, as the accessibility bus knows it.
    std::optional<int> processOf(const std::string& busName) {
        Variant reply =
            call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                 "GetConnectionUnixProcessID", g_variant_new("(s)", busName.c_str()), "(u)");
        if (!reply)
            return std::nullopt;
        guint32 pid = 0;
        g_variant_get(reply.get(), "(u)", &pid);
        return static_cast<int>(pid);
    }

private:
    // One call, answered within what is left of the deadline; null on any failure. Takes
    // ownership of a floating `parameters`.
    Variant call(const std::string& bus, const std::string& path, const char* interface,
                 const char* method, GVariant* parameters, const char* replyType) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline - Clock::now());
        if (left.count() <= 0) {
            // A floating parameter value is sunk and released here, because no call is made to
            // consume it.
            if (parameters != nullptr)
                g_variant_unref(g_variant_ref_sink(parameters));
            return nullptr;
        }
        GError* error = nullptr;
        // NO_AUTO_START keeps a question from launching a program. The timeout is the time left in
        // milliseconds, capped at INT_MAX for gint. The error text is discarded; a null reply
        // alone signals failure.
        GVariant* reply = g_dbus_connection_call_sync(
            m_bus, bus.c_str(), path.c_str(), interface, method, parameters,
            G_VARIANT_TYPE(replyType), G_DBUS_CALL_FLAGS_NO_AUTO_START,
            static_cast<gint>(std::min<long long>(left.count(), INT_MAX)), nullptr, &error);
        if (error != nullptr)
            g_error_free(error);
        return Variant(reply);
    }

    GDBusConnection* m_bus;
    Deadline m_deadline;
};

class TextCollector {
public:
    explicit TextCollector(Reader& reader) : m_reader(reader) {}

    void collect(const Node& node, int depth) {
        // Recursion stops past depth 32 or once the deadline passes, and the texts gathered so far
        // are kept.
        if (depth > kDepthLimit || !m_reader.timeLeft())
            return;
        const std::optional<guint32> role = m_reader.role(node);
        // A password field's contents never leave it; an object whose role is unknown might be
        // one.
        if (!role || *role == ATSPI_ROLE_PASSWORD_TEXT)
            return;
        if (depth > 0) // the window's own name is its title, not a text inside it
            add(m_reader.name(node));
        if (isTextField(*role))
            add(m_reader.fieldText(node));
        // Children are visited in the order the application lists them, so texts come out in
        // document order, parents first.
        for (const Node& child : m_reader.children(node))
            collect(child, depth + 1);
    }

    std::vector<std::string> take() { return std::move(m_texts); }

private:
    void add(std::string text) {
        if (!text.empty())
            m_texts.push_back(std::move(text));
    }

    Reader& m_reader;
    std::vector<std::string> m_texts;
};

// Among one program's top-level accessible windows, the one that is the X window.
std::optional<Node> findWindow(Reader& reader, const Node& application,
                               const TextsQuestion& question) {
    // The initial distance is LONG_MAX while a window without extents scores LONG_MAX - 1, so even
    // the first such window becomes the candidate.
    std::optional<Node> best;
    long bestDistance = LONG_MAX;
    bool bestByTitle = false;
    for (const Node& window : reader.children(application)) {
        const bool byTitle = sameTitle(reader.name(window), question.title);
        const std::optional<TextsQuestion::Rect> extents =
            question.rect ? reader.extents(window) : std::nullopt;
        const long away =
            question.rect && extents ? distance(*question.rect, *extents) : LONG_MAX - 1;
        // A window with the title wins over one without; between equals the nearer one wins.
        if ((byTitle && !bestByTitle) || (byTitle == bestByTitle && away < bestDistance)) {
            best = window;
            bestDistance = away;
            bestByTitle = byTitle;
        }
    }
    // Without the title, only a window exactly where the X window lies is the same window.
    if (best && !bestByTitle && bestDistance > kSamePlace)
        return std::nullopt;
    return best;
}

std::optional<std::string> accessibilityBusAddress(std::chrono::milliseconds limit,
                                                   std::string& whyNot) {
    // An address in the environment is used as given, without asking the session bus.
    if (const char* address = std::getenv("AT_SPI_BUS_ADDRESS"); address != nullptr && *address)
        return std::string(address);
    // Without a session bus there is nothing to ask, and asking would try to start one.
    if (const char* session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        session == nullptr || *session == '\0') {
        whyNot = "no session bus";
        return std::nullopt;
    }
    GError* error = nullptr;
    // g_bus_get_sync returns a reference to the shared session connection, which is released right
    // after the one call.
    GDBusConnection* session = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (session == nullptr) {
        whyNot = error != nullptr ? error->message : "the session bus cannot be reached";
        g_clear_error(&error);
        return std::nullopt;
    }
    GVariant* reply = g_dbus_connection_call_sync(
        session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", nullptr,
        G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NONE, static_cast<gint>(limit.count()), nullptr,
        &error);
    g_object_unref(session);
    if (reply == nullptr) {
        whyNot = error != nullptr ? error->message : "no accessibility bus";
        g_clear_error(&error);
        return std::nullopt;
    }
    const gchar* address = nullptr;
    // The borrowed address is copied before the reply is released.
    g_variant_get(reply, "(&s)", &address);
    std::string result = address;
    g_variant_unref(reply);
    return result;
}

} // namespace

AccessibleTree::~AccessibleTree() {
    if (m_bus != nullptr)
        g_object_unref(m_bus);
}

bool AccessibleTree::connect(std::chrono::milliseconds limit, std::string& whyNot) {
    const std::optional<std::string> address = accessibilityBusAddress(limit, whyNot);
    if (!address)
        return false;
    GError* error = nullptr;
    // MESSAGE_BUS_CONNECTION registers with the bus, which the calls to the bus daemon in
    // Reader::processOf need.
    m_bus = g_dbus_connection_new_for_address_sync(
        address->c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (m_bus == nullptr) {
        whyNot = error != nullptr ? error->message : "the accessibility bus cannot be reached";
        g_clear_error(&error);
        return false;
    }
    // Programs come and go; a dropped connection must not end this process by a signal.
    g_dbus_connection_set_exit_on_close(m_bus, FALSE);
    return true;
}

std::optional<std::vector<std::string>> AccessibleTree::windowTexts(const TextsQuestion& question) {
    if (m_bus == nullptr)
        return std::nullopt;
    // One deadline covers the whole question, from listing applications to the last text read.
    Reader reader(m_bus, Clock::now() + std::chrono::milliseconds(question.budgetMs));
    const Node desktop{ATSPI_DBUS_NAME_REGISTRY, ATSPI_DBUS_PATH_ROOT};
    for (const Node& application : reader.children(desktop)) {
        if (!reader.timeLeft())
            break;
        // An application whose process differs from the asked one is skipped without looking at
        // its windows.
        if (reader.processOf(application.bus) != question.pid)
            continue;
        const std::optional<Node> window = findWindow(reader, application, question);
        if (!window)
            continue;
        TextCollector collector(reader);
        collector.collect(*window, 0);
        // The first matching window ends the search; its texts may be an empty list, whereas
        // nothing means no connection, no match, or time ran out.
        return collector.take();
    }
    return std::nullopt;
}

} // namespace vn::x11
