#include "app/qt/BuiltInTexts.h"

#include "io/FileError.h"
#include "io/ProgramFiles.h"
#include "io/TextFile.h"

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
        // Rewritten at every start: nothing to keep durably.
        writeAllBytesSafely(state.path(text.file),
                            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                            Durability::Rebuildable);
    }
}

}  // namespace quarnell
