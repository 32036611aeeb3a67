#include "platform/qt/DeadKeys.h"

#include <iterator>

namespace {

// The dead keys of the European layouts follow one another in Qt's key codes, from the grave to
// the ogonek; for each, the mark that combines with a letter and the accent on its own.
constexpr char16_t Combining[] =
    u"\u0300\u0301\u0302\u0303\u0304\u0306\u0307\u0308\u030A\u030B\u030C\u0327\u0328";
constexpr char16_t Spacing[] =
    u"\u0060\u00B4\u005E\u007E\u00AF\u02D8\u02D9\u00A8\u02DA\u02DD\u02C7\u00B8\u02DB";
constexpr int AccentCount = static_cast<int>(std::size(Combining)) - 1;
static_assert(std::size(Spacing) == std::size(Combining));
static_assert(Qt::Key_Dead_Ogonek - Qt::Key_Dead_Grave == AccentCount - 1);
static_assert(Qt::Key_Dead_Acute - Qt::Key_Dead_Grave == 1);
static_assert(Qt::Key_Dead_Abovering - Qt::Key_Dead_Grave == 8);
static_assert(Qt::Key_Dead_Caron - Qt::Key_Dead_Grave == 10);

} // namespace

QString TDeadKeys::Typed(const QKeyEvent& Event) {
    const int accent = Event.key() - Qt::Key_Dead_Grave;
    if (accent >= 0 && accent < AccentCount) {
        pending_ = TAccent{Combining[accent], Spacing[accent]};
        return {};
    }
    const QString text = Event.text();
    // A modifier on its own (Shift for a capital) types nothing: the accent still waits.
    if (!pending_ || text.isEmpty()) {
        return text;
    }
    const TAccent waiting = *pending_;
    pending_.reset();
    if (text == QStringLiteral(" ")) {
        return QString(QChar(waiting.Spacing));
    }
    const QString composed =
        (text.left(1) + QChar(waiting.Combining)).normalized(QString::NormalizationForm_C);
    if (composed.size() == 1) {
        return composed + text.mid(1);
    }
    return QChar(waiting.Spacing) + text;
}
