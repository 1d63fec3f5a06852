#include "app/qt/BuiltInTexts.h"

#include "io/FileError.h"
#include "io/ProgramFiles.h"
#include "io/TextFile.h"
#include "platform/Platform.h"

#include <QFile>

static void initBuiltInTextResources() {
    Q_INIT_RESOURCE(quarnell);
}

namespace quarnell {

namespace {
// The built-in texts: resource, file under the base folder.
struct BuiltInText {
    const char* resource;
    const char* file;
};
// True when path is a regular file (not a link) holding exactly `bytes`.
bool holdsBytes(const std::string& path, std::string_view bytes) {
    if (platform::entryKind(path, platform::Links::DoNotFollow) != platform::EntryKind::File) return false;
    try {
        return readAllBytes(path) == bytes;
    } catch (const FileError&) {
        return false;
    }
}

constexpr BuiltInText kBuiltInTexts[] = {
    {":/A", AReportHelpFile}, {":/X", XReportHelpFile}, {":/E", EReportHelpFile},
    {":/B", BReportHelpFile}, {":/Z", ScheduleFile},
};
}  // namespace

void writeBuiltInTexts(const AppState& state) {
    initBuiltInTextResources();
    for (const BuiltInText& text : kBuiltInTexts) {
        QFile resource(QString::fromLatin1(text.resource));
        if (!resource.open(QIODevice::ReadOnly)) {
            throw FileError(text.resource, std::string("Cannot find the built-in text \"") + text.resource +
                                               "\" for \"" + state.path(text.file) + "\"");
        }
        const QByteArray bytes = resource.readAll();
        const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        // A file that already holds the text is left as it is: the same bytes
        // result, without a file replaced (and flushed) at every start.
        if (holdsBytes(state.path(text.file), view)) continue;
        // Rewritten at every start: nothing to keep durably.
        writeAllBytesSafely(state.path(text.file), view, Durability::Rebuildable);
    }
}

}  // namespace quarnell
