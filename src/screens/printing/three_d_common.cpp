/*
 * Holds the small views shared by the 3D screens: a counted label, a frame for load errors and
 * progress, a file row, and a dialog that answers with a chosen picture.
 */
#include "screens/printing/three_d_common.h"

namespace dizur {

QString counted(const QString& label, qsizetype count)
{
    return label + u" ("_s + intText(count) + u')';
}

View underLoadStatus(const View& body, const Condition& loading, const Text& error)
{
    const View failure =
        padded({16, 12, 16, 0}, banner(Tone::ErrorContainer, Icon::ErrorOutline, error)).visibleWhen([error] {
            return !error().isEmpty();
        });
    // Stacked over the body instead of placed above it, so the bar comes and goes without moving
    // the content.
    return stack({
        column({failure, view(body).grow()}).gap(0),
        progressBar().align(Qt::AlignTop).visibleWhen(loading),
    });
}

RowView fileRow(const QString& name)
{
    return listRow(QString()).below(text(name).size(15).lines(2));
}

ThreeDImageChoiceDialog::ThreeDImageChoiceDialog(
    const QString& heading, const QString& advice, const QList<ThreeDFile>& files, const RowBuilder& buildRow)
{
    const auto entry = [this, buildRow](
                           const ThreeDFile& file) { return buildRow(file, [this, file] { finish({file.id()}); }); };
    setTitle(heading);
    setSize(640, 560);
    setBody(virtualList(files, entry).gap(0).padding({12, 8}).header(padded({12, 0, 12, 8}, text(advice).muted())));
    // An empty choice is still an answer and differs from cancelling, which chooses nothing.
    setActions({textButton(u"Automatiskt bildval"_s, [this] { finish({}); }), cancelButton()});
}

} // namespace dizur
