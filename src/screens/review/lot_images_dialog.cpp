/*
 * Lists a lot's images and opens the tapped one in a zoom dialog. start() reads the ids and has
 * the preview check them before they reach m_ids, from which the rows are built. A list refused by
 * that check and a read that failed both end in m_error, but only the failed read sets m_unread,
 * on which a returning server starts another read.
 */
#include "screens/review/lot_images_dialog.h"

#include "core/text.h"
#include "screens/review/lot_photo.h"
#include "services/api/server_reachability.h"
#include "widgets/kit/kit.h"
#include "widgets/kit/window.h"

namespace dizur {

LotImagesDialog::LotImagesDialog(LotImages images, CorrectionPreview preview)
    : m_images(std::move(images)), m_preview(std::move(preview))
{
    setTitle(u"Befintliga komponentbilder"_s);
    setContent(column({
        spinner().align(Qt::AlignCenter).visibleWhen(m_loading),
        // A read that failed says so until it is read again.
        errorLine([this] { return m_error; }),
        forEach(&m_ids, [this](Id id, qsizetype index) { return imageRow(id, index); }).gap(0),
    }));
    setActions({cancelButton(u"Stäng bilder"_s)});
    // A list that could not be read is read again once the shell has found the server again.
    reloadWhenChanged(*this, [] { return serverReturns(); }, [this] { return m_unread ? start() : ready(); });
}

View LotImagesDialog::imageRow(Id id, qsizetype index)
{
    // id is copied into the handler, which runs on a tap, after imageRow() has returned.
    const auto show = [=, this] {
        return showLotPhoto(*this, u"Komponentbild – zooma för att läsa märkning"_s, m_images.file, id);
    };
    // The index counts from zero and the label from one: index 0 with ID 57 reads "Bild 1 (ID
    // 57)".
    return listRow(u"Bild %1 (ID %2)"_s.arg(index + 1).arg(id)).leading(Icon::Image).trailing(Icon::ZoomIn).onTap(show);
}

Task<> LotImagesDialog::start()
{
    const auto loading = m_loading.hold();
    m_unread = false;
    try {
        m_error.clear();
        if (const auto ids = m_preview.verifiedImageIds(co_await m_images.list()))
            m_ids = *ids;
        else
            m_error = u"Bildlistan har ändrats eller är ogiltig. Stäng och öppna en ny förhandsgranskning."_s;
    } catch (const Error& error) {
        m_unread = true;
        m_error = joinSentences(u"Bilderna kunde inte läsas."_s, sentence(error.message()));
    }
}

} // namespace dizur
