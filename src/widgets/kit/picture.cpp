#include "widgets/kit/picture.h"

#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"
#include "platform/images.h"
#include "widgets/kit/progress.h"

#include <QCache>
#include <QDateTime>
#include <QFileInfo>
#include <QPainter>
#include <QPointer>

namespace dizur {
namespace {

QCache<QString, QImage>& cache()
{
    static QCache<QString, QImage> images(96 * 1024 * 1024);
    return images;
}

Callback<int()>& retryCounter()
{
    static Callback<int()> counter;
    return counter;
}

int retries()
{
    return retryCounter() ? retryCounter()() : 0;
}

/// A few at a time: a photo takes 50 MB while it is decoded, and most of those that wait scroll out of sight first.
TaskQueue& nextLane()
{
    static std::array<TaskQueue, 4> lanes;
    static size_t next = 0;
    return lanes[next++ % lanes.size()];
}

QImage decodeFor(const QByteArray& bytes, QSize pixels, bool cover)
{
    const QSize wanted = cover ? imageSize(bytes).scaled(pixels, Qt::KeepAspectRatioByExpanding) : pixels;
    return decodeImage(bytes, wanted).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

class Picture : public Widget<> {
public:
    bool cover = false;
    bool tile = false;
    int radius = 8;
    Icon placeholder = Icon::Image;
    Icon failureIcon = Icon::BrokenImage;
    QString failureText;
    bool silent = false;

    void setSource(PictureSource source)
    {
        m_source = std::move(source);
        m_requested.clear();
        const bool absent = m_source.key.isEmpty();
        present(absent ? State::Absent : State::Loading, tile && !absent ? m_image : QImage());
    }

    /// Once the counter has moved since a load failed, the picture is asked for again.
    void retryIfDue()
    {
        if (m_state == State::Failed && m_failedAt && *m_failedAt != retries()) {
            m_requested.clear();
            present(State::Loading, tile ? m_image : QImage());
        }
    }

    /// With a limit on its height, it is as wide as the picture is at that height.
    QSize sizeHint() const override
    {
        return {sizing.maxHeight < QWIDGETSIZE_MAX ? qRound(sizing.maxHeight * m_proportions) : 320, 200};
    }

    int heightForWidth(int width) const override { return qRound(width / m_proportions); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        request();
        QPainter painter(this);
        if (tile)
            paintTile(painter);
        else if (m_image.isNull())
            paintAbsence(painter);
        else
            paintImage(painter);
    }

private:
    enum class State { Absent, Loading, Shown, Failed };

    Icon standIn() const { return m_state == State::Failed ? failureIcon : placeholder; }

    void paintImage(QPainter& painter)
    {
        const auto fit = cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio;
        QRectF target(QPointF(), QSizeF(m_image.size()).scaled(size(), fit));
        target.moveCenter(QRectF(rect()).center());
        QBrush texture(m_image);
        texture.setTransform(QTransform::fromTranslate(target.x(), target.y())
                .scale(target.width() / m_image.width(), target.height() / m_image.height()));
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        painter.setPen(Qt::NoPen);
        painter.setBrush(texture);
        const QRectF shown = target & QRectF(rect());
        const bool clearOfFrame = tile && shown.width() + shown.height() < width() + height() - radius;
        painter.drawRoundedRect(shown, clearOfFrame ? 0 : radius, clearOfFrame ? 0 : radius);
    }

    void paintTile(QPainter& painter)
    {
        paintRounded(
            painter, rect(), radius, WorkshopTheme::color(m_image.isNull() ? Tone::SurfaceHighest : Tone::Surface));
        if (m_image.isNull())
            paintIcon(painter, rect(), standIn(), qRound(0.42 * width()), WorkshopTheme::color(Tone::Outline));
        else
            paintImage(painter);
        paintRounded(painter, rect(), radius, Qt::transparent, WorkshopTheme::color(Tone::OutlineVariant));
    }

    void paintAbsence(QPainter& painter)
    {
        const QColor ink = WorkshopTheme::color(Tone::Outline);
        const int side = std::clamp(std::min(width(), height()) / 2, 12, 48);
        const bool explains = m_state == State::Failed && !m_told.isEmpty() && height() >= 110;
        paintRounded(painter, rect(), radius, WorkshopTheme::color(Tone::SurfaceHigh));
        if (m_state == State::Loading)
            return paintSpinner(painter, *this, rect(), std::min(side, 22), 2, ink);
        paintIcon(painter, rect().translated(0, explains ? -18 : 0), standIn(), side, ink);
        if (explains) {
            painter.setFont(WorkshopTheme::font(12));
            painter.setPen(WorkshopTheme::color(Tone::OnSurfaceVariant));
            painter.drawText(rect().adjusted(6, height() / 2 + 10, -6, 0), Qt::AlignHCenter | Qt::TextWordWrap, m_told);
        }
    }

    void request()
    {
        if (m_state == State::Absent || m_state == State::Failed)
            return;
        // In steps, so that resizing the window does not load it at every size.
        const auto stepped = [this](int length) {
            return int(qNextPowerOfTwo(quint32(qCeil(length * devicePixelRatio()) - 1)));
        };
        const bool fixed = sizing.width >= 0 && sizing.height >= 0;
        const QSize pixels = fixed ? size() * devicePixelRatio() : QSize(stepped(width()), stepped(height()));
        const QString entry =
            m_source.key + u'|' + intText(pixels.width()) + (cover ? u'+' : u'x') + intText(pixels.height());
        if (std::exchange(m_requested, entry) == entry)
            return;
        if (const QImage* known = cache().object(entry))
            return present(State::Shown, *known);
        perform(this, [=, this] { return fetch(this, m_source, entry, pixels); });
    }

    static Task<> fetch(QPointer<Picture> self, PictureSource source, QString entry, QSize pixels)
    {
        const auto isWanted = [&] { return self && self->m_requested == entry && !isRetired(self); };
        const auto loading = picturesLoading().hold();
        co_await nextTurn();
        const auto turn = co_await nextLane().enter();
        if (!isWanted())
            co_return;
        State state = State::Failed;
        QImage image;
        // Why the bytes did not come, such as a server that was not reached; bytes that are no picture stay broken.
        QString reason;
        std::optional<int> failedAt;
        try {
            const bool cover = self->cover;
            QByteArray bytes;
            try {
                bytes = co_await source.load();
            } catch (const Error& failure) {
                reason = failure.message();
                failedAt = retries();
                throw;
            }
            if (!bytes.isEmpty()) {
                image = co_await inBackground([&] { return decodeFor(bytes, pixels, cover); });
                cache().insert(entry, new QImage(image), image.sizeInBytes());
            }
            state = bytes.isEmpty() ? State::Absent : State::Shown;
        } catch (const std::exception& failure) {
            qDebug() << "A picture failed:" << failure.what();
        }
        if (isWanted()) {
            self->m_failedAt = failedAt;
            self->present(state, image, reason);
        }
    }

    void present(State state, const QImage& image, const QString& reason = {})
    {
        m_state = state;
        m_image = image;
        // A failure text of its own is said whole; without one, the load's reason is what there is to say.
        m_told = state != State::Failed || silent ? QString() : failureText.isEmpty() ? reason : failureText;
        setAccessibleName(state == State::Shown ? u"Bild"_s : m_told);
        if (!m_told.isEmpty() || std::exchange(m_toldOnHover, false))
            setPlainTooltip(this, m_told);
        m_toldOnHover = !m_told.isEmpty();
        if (!image.isNull() && sizing.height < 0
            && std::abs(m_proportions * image.height() / image.width() - 1) > 0.02) {
            m_proportions = double(image.width()) / image.height();
            relayout(this);
        }
        update();
    }

    PictureSource m_source;
    QString m_requested;
    QImage m_image;
    State m_state = State::Absent;
    /// What a failure says, on hover and where there is room beneath its icon.
    QString m_told;
    bool m_toldOnHover = false;
    /// The retry count when the load failed, if it did.
    std::optional<int> m_failedAt;
    double m_proportions = 1.6;
};

} // namespace

PictureSource PictureSource::file(const QString& path)
{
    if (path.isEmpty())
        return {};
    const QString version = intText(QFileInfo(path).lastModified().toMSecsSinceEpoch());
    return {path + u'@' + version, [path] { return inBackground([path] { return readFile(path); }); }};
}

PictureSource PictureSource::bytes(const QByteArray& encoded)
{
    if (encoded.isEmpty())
        return {};
    return {u"bytes:%1:%2"_s.arg(encoded.size()).arg(qHash(encoded)), [encoded] { return ready(encoded); }};
}

PictureView PictureView::cover() const
{
    as<Picture>()->cover = true;
    return *this;
}

PictureView PictureView::radius(int pixels) const
{
    as<Picture>()->radius = pixels;
    return *this;
}

PictureView PictureView::placeholder(Icon icon) const
{
    as<Picture>()->placeholder = icon;
    return *this;
}

PictureView PictureView::failure(Icon icon, const QString& text) const
{
    as<Picture>()->failureIcon = icon;
    as<Picture>()->failureText = text;
    return *this;
}

PictureView PictureView::asTile(Icon icon, int side) const
{
    as<Picture>()->tile = true;
    return placeholder(icon).failure(icon).radius(10).sized(side, side);
}

PictureView PictureView::silentOnFailure() const
{
    as<Picture>()->silent = true;
    return *this;
}

PictureView ui::picture(Value<PictureSource> source)
{
    auto* widget = new Picture;
    widget->bind(std::move(source), [widget](const PictureSource& now) { widget->setSource(now); });
    widget->bind([widget] { widget->retryIfDue(); });
    return PictureView(widget);
}

void retryFailedPicturesOn(Callback<int()> counter)
{
    retryCounter() = std::move(counter);
}

int pictureRetries()
{
    return retries();
}

BusyFlag& picturesLoading()
{
    static BusyFlag loading;
    return loading;
}

void clearPictureCache()
{
    cache().clear();
}

} // namespace dizur
