/*
 * Takes the user through a paid analysis with a question on each side of it: one about the cost
 * before, one about the result after. identifyLotDeeply sets the order and stops at a no to
 * either. The helpers only build the dialogs and return the answer, and all exchange with the
 * server goes through the LotModel.
 */
#include "screens/stock/lot/lot_deep_identification.h"

#include "screens/stock/lot/lot_model.h"
#include "widgets/kit/kit.h"

namespace dizur {
namespace {

Task<bool> confirmCost(Surface& page, LotModel::Reserve reserve, bool& allowWeb)
{
    // A figure that the server did not give is not told as its own.
    const QString most = fixedText(reserve.sek, 2) + u" kr för detta steg."_s;
    const QString said = reserve.unread.isEmpty()
        ? u"Servern reserverar högst "_s + most
        : joinSentences(u"Serverns reservation kunde inte läsas."_s, sentence(reserve.unread))
            + u" Den brukar vara högst "_s + most;
    // The checkbox works directly on the caller's allowWeb. That variable lives in the frame of
    // identifyLotDeeply, which waits for the answer, so the reference holds while the dialog is
    // open.
    const View content = column({
        text(said).medium(),
        checkbox(u"Tillåt webbsökning"_s, allowWeb).subtitle(u"Rekommenderas för datablad och inköpsställen."_s),
    });
    return ask(page,
        {
            .title = u"Fördjupa identifieringen?"_s,
            .message = u"Dizur använder den starkare AI-modellen och försöker verifiera artikelnummer, kapsling, "
                       u"datablad och inköpsställe. Den gissar inte ett exakt datablad om underlaget inte räcker."_s,
            .content = content,
            .accept = u"Starta analys"_s,
            .width = 560,
        });
}

View statusRow(const DeepIdentification::Check& check)
{
    const IconView mark = check.verified ? icon(Icon::Verified).color(Tone::Success) : icon(Icon::HelpOutline);
    const View lines = column({text(check.headline()).medium().selectable(), text(check.reason).muted()}).gap(2).grow();
    return row({mark.size(20), lines}).gap(12).alignItems(Qt::AlignTop);
}

Task<bool> showDeepResult(Surface& page, const DeepIdentification& result)
{
    return ask(page,
        {
            .title = u"Fördjupad identifiering"_s,
            .message = result.summary(),
            .content = column({forEach(result.checks(), statusRow).gap(12), divider(), caption(result.costLine())}),
            .accept = u"Använd verifierade uppgifter"_s,
            .cancel = u"Behåll nuvarande"_s,
            .dismissible = false, // the answer has been paid for
            .width = 680,
        });
}

} // namespace

Task<> identifyLotDeeply(Surface& page, LotModel& model)
{
    if (!model.isOnServer())
        co_return page.showMessage(u"Fördjupad AI-identifiering kräver serverläge."_s);
    // The same id goes to analysisReserve and to analyse, so that the cost the user agrees to
    // belongs to the analysis that is run. The model's value for web search is only where the
    // checkbox starts.
    const QString analysisId = model.nextAnalysisId();
    bool allowWeb = model.nextAllowsWeb();
    if (!co_await confirmCost(page, co_await model.analysisReserve(analysisId), allowWeb))
        co_return;
    // An error thrown here leaves the coroutine for the caller to report, and no result dialog is
    // opened.
    const DeepIdentification result = co_await model.analyse(analysisId, allowWeb);
    if (co_await showDeepResult(page, result))
        co_await model.accept(result);
}

} // namespace dizur
