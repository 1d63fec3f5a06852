#include "ui/qt/FittingFont.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <map>
#include <mutex>

namespace quarnell {

namespace {
// One family only: the stated face where it is installed, else the chosen
// substitute. A second family would have the font database look up the
// missing face's fallbacks and the substitute's, through fontconfig, for
// every size tried; the face it shows is the same.
QFont makeFont(const CaptionFont& spec, const QString& substitute, int pixelSize) {
    QFont font;
    font.setFamily(substitute.isEmpty() ? QString::fromLatin1(spec.family) : substitute);
    font.setPixelSize(pixelSize);
    font.setBold(spec.bold);
    return font;
}
}  // namespace

bool familyInstalled(const QString& family) {
    static std::mutex mutex;
    static std::map<QString, bool> known;
    static QStringList families;  // the font database's, asked for once
    const std::lock_guard<std::mutex> lock(mutex);
    const auto found = known.find(family);
    if (found != known.end()) return found->second;
    // A face of the database's own list is installed; only a face missing
    // from it is asked through fontconfig's substitution, which may alias it
    // to an installed one.
    if (families.isEmpty()) families = QFontDatabase::families();
    const bool installed = families.contains(family, Qt::CaseInsensitive) || QFontDatabase::hasFamily(family);
    known.emplace(family, installed);
    return installed;
}

QStringList sansSubstitutes() {
    return {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
            QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Liberation Sans Narrow")};
}

QStringList monoSubstitutes() {
    return {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono")};
}

bool captionsFit(const QFont& font, const QStringList& texts, int room) {
    const QFontMetrics metrics(font);
    for (const QString& text : texts)
        if (metrics.horizontalAdvance(text) > room) return false;
    return true;
}

QFont fittingFont(const CaptionFont& spec, const QStringList& texts, int room, const QWidget& control) {
    const QWidget* parent = control.parentWidget();
    const QFont inherited = parent != nullptr ? parent->font() : QApplication::font(&control);
    QStringList candidates;
    if (familyInstalled(QString::fromLatin1(spec.family))) {
        candidates << QString();
    } else {
        for (const QString& family : spec.substitutes)
            if (familyInstalled(family)) candidates << family;
        if (candidates.isEmpty()) candidates << QString();  // whatever fontconfig gives
    }
    for (int size = spec.pixelSize; size >= spec.minPixelSize; --size) {
        for (const QString& candidate : candidates) {
            const QFont font = makeFont(spec, candidate, size);
            if (captionsFit(font.resolve(inherited), texts, room)) return font;
        }
    }
    return makeFont(spec, candidates.front(), spec.minPixelSize);
}

int captionRoom(const QWidget& control) {
    if (const auto* button = qobject_cast<const QPushButton*>(&control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
        return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width() -
               margin;
    }
    return control.contentsRect().width();
}

}  // namespace quarnell
