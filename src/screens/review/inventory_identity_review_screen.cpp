#include "screens/review/inventory_identity_review_screen.h"

#include "core/files.h"
#include "core/lists.h"
#include "models/review/inventory_identity_review.h"
#include "platform/pickers.h"
#include "screens/review/inventory_identity_correction_screen.h"
#include "widgets/kit/kit.h"

namespace dizur {
namespace {

constexpr qint64 maxFileBytes = 2'097'152;

JsonList readAudit(const QString& path, Id ownerId)
{
    if (path.isEmpty())
        throw Error::state(u"Filens sökväg saknas."_s);
    const QByteArray bytes = readFileStart(path, maxFileBytes + 1);
    if (bytes.size() > maxFileBytes)
        throw Error::format(u"För stor granskningsfil."_s);
    const auto text = decodeUtf8(bytes);
    if (!text)
        throw Error::format(u"Granskningsfilen är inte giltig UTF-8."_s);
    return InventoryIdentityReview::parse(*text, ownerId);
}

View statusIcon(const AuditStatus& status)
{
    if (status.canOpen())
        return icon(Icon::ChevronRight);
    return status.isCorrected() ? icon(Icon::CheckCircleOutline).color(Tone::Success)
                                : icon(Icon::WarningAmber).color(Tone::Warning);
}

Tone statusGround(const AuditStatus& status)
{
    return status.canOpen()    ? Tone::PrimaryContainer
        : status.isCorrected() ? Tone::SurfaceHighest
                               : Tone::WarningContainer;
}

} // namespace

InventoryIdentityReviewScreen::InventoryIdentityReviewScreen(const AppSettings& settings)
    : m_ownerId(settings.workshopId()), m_guard(settings)
{
    setTitle(u"Komponenter att granska"_s);
    const auto reread = [this] { return refreshStatuses(); };
    const Condition unavailable = [this] { return m_busy || m_rows.isEmpty(); };
    setActions({iconButton(Icon::Refresh, u"Läs om serverstatus"_s, reread).disabledWhen(unavailable)});
    const auto card = [this](const std::pair<AuditRow, AuditStatus>& item) { return rowCard(item.first, item.second); };
    setBody(virtualList([this] { return listedRows(); }, card)
            .contentWidth(960)
            .header(header())
            .empty(emptyState(Icon::FactCheck, u"Inga poster att visa."_s)));
}

View InventoryIdentityReviewScreen::header()
{
    const View opener = row().gap(16).stackBelow(640).of({
        filledButton(u"Öppna granskningsunderlag (JSON)"_s, Icon::FileOpen, [this] { return pick(); })
            .disabledWhen(m_busy),
        text(u"Underlaget är skrivskyddat. Endast individuellt bekräftad korrigering kan ändra lagret."_s)
            .muted()
            .grow(),
    });
    return column()
        .gap(12)
        .padding({0, 0, 0, 4})
        .of({
            opener,
            view(progressCard()).hiddenWhen([this] { return m_rows.isEmpty(); }),
            banner(Tone::ErrorContainer, Icon::ErrorOutline, &m_error).revealedWhen([this] {
                return !m_error.isEmpty();
            }),
            progressBar().visibleWhen(m_busy),
        });
}

View InventoryIdentityReviewScreen::progressCard()
{
    const Options<QString> statuses{
        {u"all"_s, u"Alla poster"_s},
        {u"attention"_s, u"Alla som inte är verifierat korrigerade"_s},
        {u"pending"_s, u"Att granska"_s},
        {u"undone"_s, u"Ångrade – granska igen"_s},
        {u"reviewed_current"_s, u"Korrigerade enligt revision"_s},
    };
    const View filters = row().gap(12).stackBelow(560).disabledWhen(m_busy).of({
        dropdown(u"Lagerplats"_s, m_locationFilter, [this] { return locationOptions(); }),
        dropdown(u"Status"_s, m_statusFilter, statuses),
    });
    return card(column().gap(12).of({
        title([this] { return summary(); }),
        progressBar([this] { return std::optional(double(m_overview.count(u"reviewed_current"_s)) / m_rows.size()); }),
        filters,
    }));
}

View InventoryIdentityReviewScreen::rowCard(const AuditRow& row, const AuditStatus& status)
{
    const QStringList lines{row.location() + u" · "_s + row.quantityText() + u" st (underlag)"_s,
        u"Tidigare registrerat: "_s + orElse(row.registeredValues(), u"—"_s),
        u"Obekräftad observation: "_s + orElse(row.observedValues(), u"Avläsningsunderlag saknas"_s),
        status.currentLine()};
    const auto image = status.thumbnailId();
    const View photo = picture(thumbnailOf(row.lotId(), image))
                           .asTile(image ? Icon::Image : Icon::ImageNotSupported, 56)
                           .failure(Icon::BrokenImage);
    const RowView result = listRow(u"Lagerpost "_s + intText(row.lotId()) + u" · "_s + status.lotName())
                               .bold()
                               .asCard()
                               .leading(photo)
                               .subtitle(joinNonEmpty(lines, u"\n"))
                               .below(column({badge(status.label(), statusGround(status))}).padding({0, 4, 0, 0}))
                               .trailing(statusIcon(status));
    return status.canOpen() ? result.onTap([=, this] { return openRow(row); }).disabledWhen(m_busy) : result;
}

QString InventoryIdentityReviewScreen::summary() const
{
    if (m_statuses.isEmpty())
        return u"Serverstatus ej verifierad"_s;
    return u"%1/%2 korrigerade enligt aktuell revision · %3 att granska · %4 ångrade"_s.arg(
        intText(m_overview.count(u"reviewed_current"_s)), intText(m_rows.size()),
        intText(m_overview.count(u"pending"_s)), intText(m_overview.count(u"undone"_s)));
}

QList<Option<std::optional<QString>>> InventoryIdentityReviewScreen::locationOptions() const
{
    QList<Option<std::optional<QString>>> options{{std::nullopt, u"Alla lagerplatser"_s}};
    for (const auto& [location, tally] : m_overview.locations())
        options.append({location, location + u" (%1/%2)"_s.arg(tally.corrected).arg(tally.all)});
    return options;
}

const QList<AuditOverview::Entry>& InventoryIdentityReviewScreen::listedRows() const
{
    return m_listed.get({m_reading, m_statusFilter, m_locationFilter},
        [this] { return m_overview.listed(m_statusFilter, m_locationFilter); });
}

PictureSource InventoryIdentityReviewScreen::thumbnailOf(Id lotId, std::optional<Id> imageId)
{
    if (!imageId)
        return {};
    return {m_readingKey + u"/%1:%2"_s.arg(lotId).arg(*imageId), [=, this] { return loadThumbnail(lotId, *imageId); }};
}

Task<QByteArray> InventoryIdentityReviewScreen::loadThumbnail(Id lotId, Id imageId)
{
    // One that failed is asked for again, as when the picture tries once more after the server's return.
    const auto known = m_thumbnails.constFind({lotId, imageId});
    const bool isFirst = known == m_thumbnails.cend() || known->hasFailed();
    if (isFirst)
        m_thumbnails.insert({lotId, imageId}, {});
    const Completer<QByteArray> download = m_thumbnails.value({lotId, imageId});
    if (isFirst) {
        try {
            download.complete(co_await m_guard.images(lotId).thumbnail(imageId));
        } catch (const Error& error) {
            download.fail(error);
        }
    }
    co_return co_await download.wait();
}

void InventoryIdentityReviewScreen::setStatuses(QHash<Id, Json> statuses)
{
    m_statuses = std::move(statuses);
    // Counted once for each reading: the file holds 200 rows at most, so this costs less than a frame's thousandth.
    m_overview = AuditOverview(m_rows, m_statuses);
    ++m_reading;
    m_readingKey = newUuid();
    m_thumbnails.clear();
}

Task<> InventoryIdentityReviewScreen::pick()
{
    const auto busy = m_busy.hold();
    m_error.clear();
    try {
        m_guard.checkAccount();
        if (const auto path = co_await Pickers::get().pickFile({}, {u"json"_s}))
            co_await readFrom(*path);
    } catch (const Error& error) {
        setStatuses({});
        m_error = error.message();
    }
}

Task<> InventoryIdentityReviewScreen::readFrom(QString path)
{
    const JsonList rows = co_await inBackground([path, owner = m_ownerId] { return readAudit(path, owner); });
    QHash<Id, Json> statuses = co_await m_guard.read(rows);
    m_rows = records<AuditRow>(rows);
    setStatuses(std::move(statuses));
    m_locationFilter.reset();
    m_statusFilter = u"all"_s;
}

Task<> InventoryIdentityReviewScreen::refreshStatuses()
{
    const auto busy = m_busy.hold();
    m_error.clear();
    setStatuses({});
    try {
        setStatuses(co_await m_guard.read(mapped(m_rows, &AuditRow::json)));
    } catch (const Error& error) {
        m_error = error.message();
    }
}

Task<> InventoryIdentityReviewScreen::openRow(AuditRow row)
{
    const auto busy = m_busy.hold();
    m_error.clear();
    std::optional<QString> failure;
    try {
        const CorrectionOperations operations = co_await m_guard.correctionOf(row, statusOf(row));
        co_await open<InventoryIdentityCorrectionScreen>(operations, row.evidenceNote());
    } catch (const Error& error) {
        failure = error.message();
    }
    if (!isShown())
        co_return;
    co_await refreshStatuses();
    m_error = failure.value_or(m_error);
}

} // namespace dizur
