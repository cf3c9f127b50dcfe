#include "widgets/kit/theme.h"

#include "core/numbers.h"
#include "core/text.h"
#include "widgets/kit/qt_texts.h"
#include "widgets/kit/workshop_style.h"

#include <QApplication>
#include <QCache>
#include <QFontDatabase>
#include <QPaintEngine>
#include <QPainter>
#include <QResource>
#include <QThread>
#include <QToolTip>
#include <QVariantAnimation>
#include <QWidget>

namespace dizur {
namespace {

bool dark = true;
double darkness = 1;
bool animated = true;

std::pair<QRgb, QRgb> lightAndDark(Tone tone)
{
    switch (tone) {
    case Tone::Transparent: return {0, 0};
    case Tone::Primary: return {0xFF157347, 0xFF42C985};
    case Tone::OnPrimary: return {0xFFFFFFFF, 0xFF052116};
    case Tone::PrimaryContainer: return {0xFFD3F0DF, 0xFF123A2A};
    case Tone::OnPrimaryContainer: return {0xFF0A3A24, 0xFFC5F6DA};
    case Tone::Secondary: return {0xFF9A5A2C, 0xFFD28A52};
    case Tone::OnSecondary: return {0xFFFFFFFF, 0xFF2D1607};
    case Tone::SecondaryContainer: return {0xFFF2DDCE, 0xFF4C2D1B};
    case Tone::OnSecondaryContainer: return {0xFF4B2A16, 0xFFFFDBC2};
    case Tone::Tertiary: return {0xFF5E6B6D, 0xFFC7D2D3};
    case Tone::OnTertiary: return {0xFFFFFFFF, 0xFF172123};
    case Tone::TertiaryContainer: return {0xFFD5EAF1, 0xFF213F49};
    case Tone::OnTertiaryContainer: return {0xFF1B434E, 0xFFBFE9F8};
    case Tone::Error: return {0xFFB3261E, 0xFFFF6B6B};
    case Tone::OnError: return {0xFFFFFFFF, 0xFF3D0505};
    case Tone::ErrorContainer: return {0xFFFFDAD6, 0xFF56191A};
    case Tone::OnErrorContainer: return {0xFF7A0A0A, 0xFFFFDAD6};
    case Tone::Warning: return {0xFF9A5B00, 0xFFFFB74D};
    case Tone::WarningContainer: return {0xFFFFEBC2, 0xFF43330F};
    case Tone::OnWarningContainer: return {0xFF543600, 0xFFFFE2A8};
    case Tone::Success: return {0xFF167446, 0xFF62D98A};
    case Tone::Info: return {0xFF1565C0, 0xFF7DB9F5};
    case Tone::Surface: return {0xFFFBFDFC, 0xFF172125};
    case Tone::Inherit:
    case Tone::OnSurface: return {0xFF18211F, 0xFFE7EFEE};
    case Tone::OnSurfaceVariant: return {0xFF4A5650, 0xFFB0BDB6};
    case Tone::SurfaceLowest: return {0xFFFFFFFF, 0xFF0D1315};
    case Tone::SurfaceLow: return {0xFFF0F4F2, 0xFF121A1D};
    case Tone::SurfaceHigh: return {0xFFE8EFEC, 0xFF1E2A2E};
    case Tone::SurfaceHighest: return {0xFFDCE7E2, 0xFF263438};
    case Tone::Outline: return {0xFF65746F, 0xFF60716D};
    case Tone::OutlineVariant: return {0xFFB9C7C1, 0xFF344440};
    case Tone::TitleBar: return {0xFFF8FBF9, 0xFF121A1D};
    case Tone::Divider: return {0xFFC9D4CF, 0xFF2A3936};
    case Tone::InputFill: return {0xFFFFFFFF, 0xFF121A1D};
    case Tone::Page: return {0xFFF3F6F4, 0xFF0D1315};
    case Tone::Selected: return {0xFFD8EFE2, 0xFF16382B};
    case Tone::Tooltip: return {0xFF25302D, 0xFF26312F};
    case Tone::TooltipBorder: return {0xFF25302D, 0xFF3F514D};
    case Tone::Snack: return {0xFF24322D, 0xFF26312F};
    case Tone::SnackAction: return {0xFF8BE0B0, 0xFF42C985};
    }
    Q_UNREACHABLE();
}

QColor blend(QRgb light, QRgb deep)
{
    const auto mix = [&](int (*channel)(QRgb)) { return qRound(std::lerp(channel(light), channel(deep), darkness)); };
    return {mix(qRed), mix(qGreen), mix(qBlue), mix(qAlpha)};
}

/// For the widgets that Qt paints itself: text editors, their menus and tooltips.
void applyPalette()
{
    using WorkshopTheme::color;
    QPalette palette(color(Tone::SurfaceHigh), color(Tone::Page));
    for (const auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
        palette.setColor(role, color(Tone::OnSurface));
        palette.setColor(QPalette::Disabled, role, Color(Tone::OnSurface).withOpacity(0.45).resolve());
    }
    palette.setColor(QPalette::Base, color(Tone::InputFill));
    palette.setColor(QPalette::Highlight, color(Tone::Primary));
    palette.setColor(QPalette::HighlightedText, color(Tone::OnPrimary));
    palette.setColor(QPalette::ToolTipBase, color(Tone::Tooltip));
    palette.setColor(QPalette::ToolTipText, Qt::white);
    QApplication::setPalette(palette);
    QToolTip::setPalette(palette);
}

} // namespace

Color Color::withOpacity(double opacity) const
{
    Color result = *this;
    result.m_opacity *= opacity;
    return result;
}

QColor Color::resolve() const
{
    QColor result = m_tone ? WorkshopTheme::color(*m_tone) : blend(m_light, m_dark);
    result.setAlphaF(float(result.alphaF() * m_opacity));
    return result;
}

Color Color::foreground() const
{
    if (m_opacity < 0.5)
        return Tone::Inherit;
    if (!m_tone) {
        const auto on = [](QRgb back) { return qGray(back) < 140 ? 0xFFFFFFFF : 0xFF18211F; };
        return qAlpha(m_light) < 128 ? Color() : Color(on(m_light), on(m_dark));
    }
    switch (*m_tone) {
    case Tone::Inherit:
    case Tone::Transparent: return Tone::Inherit;
    case Tone::Primary:
    case Tone::Success:
    case Tone::Warning:
    case Tone::Info: return Tone::OnPrimary;
    case Tone::Selected:
    case Tone::PrimaryContainer: return Tone::OnPrimaryContainer;
    case Tone::Secondary: return Tone::OnSecondary;
    case Tone::SecondaryContainer: return Tone::OnSecondaryContainer;
    case Tone::Tertiary: return Tone::OnTertiary;
    case Tone::TertiaryContainer: return Tone::OnTertiaryContainer;
    case Tone::Error: return Tone::OnError;
    case Tone::ErrorContainer: return Tone::OnErrorContainer;
    case Tone::WarningContainer: return Tone::OnWarningContainer;
    case Tone::Snack:
    case Tone::Tooltip: return QColor(Qt::white);
    default: return Tone::OnSurface;
    }
}

void WorkshopTheme::install()
{
    static bool installed = false;
    if (std::exchange(installed, true))
        return;
    // The system's fonts are read first, so that ours replace its copies of the same families: otherwise its
    // compressed icon font and its own Roboto files are opened and unpacked before the first paint.
    QFontDatabase::families();
    // Handed over where they lie in the program, unpacked, rather than copied: a copy is a megabyte of fresh memory.
    for (const char* name : {"Roboto-Regular", "Roboto-Medium", "Roboto-Bold", "MaterialIcons-Regular"}) {
        const QResource font(u":/fonts/%1.ttf"_s.arg(QLatin1StringView(name)));
        QFontDatabase::addApplicationFontFromData(font.compressionAlgorithm() == QResource::NoCompression
                ? QByteArray::fromRawData(reinterpret_cast<const char*>(font.data()), font.size())
                : font.uncompressedData());
    }
    QApplication::installTranslator(qtTexts(qApp));
    // Qt tells every window of the new translator by a posted event, and each widget repaints itself on it: told now,
    // before there is anything to repaint, rather than once the first window is on the screen.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QApplication::setStyle(new WorkshopStyle);
    QApplication::setFont(font());
    QToolTip::setFont(font(12));
    applyPalette();
}

bool WorkshopTheme::isDark()
{
    return dark;
}

void WorkshopTheme::setDark(bool toDark)
{
    if (std::exchange(dark, toDark) == toDark)
        return;
    const auto step = [from = darkness](double progress) {
        darkness = std::lerp(from, dark ? 1.0 : 0.0, progress);
        applyPalette();
        for (QWidget* window : QApplication::topLevelWidgets())
            window->update();
    };
    if (std::ranges::any_of(QApplication::topLevelWidgets(), &QWidget::isVisible))
        animate(qApp, 200, step);
    else
        step(1);
}

QColor WorkshopTheme::color(Tone tone)
{
    return std::apply(blend, lightAndDark(tone));
}

QFont WorkshopTheme::font(int pixelSize, QFont::Weight weight)
{
    QFont result(u"Roboto"_s);
    result.setPixelSize(pixelSize);
    result.setWeight(weight);
    result.setHintingPreference(QFont::PreferVerticalHinting);
    result.setStyleStrategy(QFont::NoSubpixelAntialias);
    return result;
}

void animate(QObject* context, int milliseconds, std::function<void(double)> step)
{
    delete context->findChild<QVariantAnimation*>(QString(), Qt::FindDirectChildrenOnly);
    if (!animated)
        return step(1);
    auto* animation = new QVariantAnimation(context);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(milliseconds);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(animation, &QVariantAnimation::valueChanged,
        [step = std::move(step)](const QVariant& progress) { step(progress.toDouble()); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void setAnimationsEnabled(bool enabled)
{
    animated = enabled;
}

bool animationsEnabled()
{
    return animated;
}

void paintIcon(QPainter& painter, const QRectF& area, Icon icon, int size, const QColor& color)
{
    if (icon == Icon::None)
        return;
    // Every size is drawn from one font size, scaled: each size of its own would be a font of its own, which Qt
    // prepares afresh, at more cost than drawing a glyph. Unhinted outlines scale to the same shapes.
    constexpr int drawnSize = 24;
    QFont font(u"Material Icons"_s);
    font.setPixelSize(drawnSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoSubpixelAntialias | QFont::NoFontMerging));
    const auto code = char32_t(icon);
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    // A glyph fills the square that stands on its baseline.
    painter.translate((area.center() + QPointF(-size / 2.0, size / 2.0)).toPoint());
    painter.scale(double(size) / drawnSize, double(size) / drawnSize);
    painter.drawText(QPointF(), QString::fromUcs4(&code, 1));
    painter.restore();
}

namespace {

void drawRounded(
    QPainter& painter, const QRectF& area, double radius, const QColor& fill, const QColor& border, double borderWidth)
{
    const double inset = border.alpha() ? borderWidth / 2 : 0;
    radius = std::max(0.0, std::min({radius, area.width() / 2, area.height() / 2}) - inset);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(border.alpha() ? QPen(border, borderWidth) : Qt::NoPen);
    painter.setBrush(fill.alpha() ? QBrush(fill) : Qt::NoBrush);
    painter.drawRoundedRect(area.adjusted(inset, inset, -inset, -inset), radius, radius);
    painter.restore();
}

/// Where the shape lands on whole pixels, as a widget's own frame does, and has been drawn before, it is kept and then
/// copied: frames paint the same cards, fields and buttons again and again, and an antialiased outline costs far more
/// than a copy.
/// Elsewhere, as on a scaled screen, in a PDF or on a worker, it is drawn in place.
bool paintFromCache(
    QPainter& painter, const QRectF& area, double radius, const QColor& fill, const QColor& border, double borderWidth)
{
    static constexpr qint64 largest = 1 << 20;
    const QTransform& device = painter.deviceTransform();
    const QPointF at = device.map(area.topLeft());
    const auto whole = [](double value) { return value == std::floor(value); };
    if (QThread::currentThread() != qApp->thread() || painter.paintEngine()->type() != QPaintEngine::Raster
        || device.type() > QTransform::TxTranslate || !whole(at.x()) || !whole(at.y()) || !whole(area.width())
        || !whole(area.height()) || painter.opacity() != 1
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver
        || qint64(area.width()) * qint64(area.height()) > largest)
        return false;

    static QCache<QString, QImage> shapes(16 * 1024 * 1024);
    const QSize size = area.size().toSize();
    const QString key = u"%1x%2 %3 %4 %5 %6"_s.arg(intText(size.width()), intText(size.height()),
        QString::number(radius, 'g', 17), QString::number(quint64(fill.rgba64())),
        QString::number(quint64(border.rgba64())), QString::number(borderWidth, 'g', 17));
    const QImage* shape = shapes.object(key);
    // What is drawn once only, as most of the first screen is, is not worth a copy.
    static QCache<QString, bool> seenOnce(4096);
    if (!shape && !seenOnce.contains(key)) {
        seenOnce.insert(key, new bool(true));
        return false;
    }
    if (!shape) {
        seenOnce.remove(key);
        auto* drawn = new QImage(size, QImage::Format_ARGB32_Premultiplied);
        drawn->fill(Qt::transparent);
        QPainter onto(drawn);
        drawRounded(onto, QRectF(QPointF(), area.size()), radius, fill, border, borderWidth);
        onto.end();
        shape = drawn;
        if (!shapes.insert(key, drawn, drawn->sizeInBytes()))
            return false;
    }
    painter.drawImage(area.topLeft(), *shape);
    return true;
}

} // namespace

void paintRounded(
    QPainter& painter, const QRectF& area, double radius, const QColor& fill, const QColor& border, double borderWidth)
{
    if (fill.alpha() == 0 && border.alpha() == 0)
        return;
    if (area.isEmpty() || !paintFromCache(painter, area, radius, fill, border, borderWidth))
        drawRounded(painter, area, radius, fill, border, borderWidth);
}

void paintShadow(QPainter& painter, const QRectF& area, double radius)
{
    for (int spread = 2; spread <= 10; spread += 2) {
        const QRectF ring = area.adjusted(-spread, 3 - spread, spread, 3 + spread);
        paintRounded(painter, ring, radius + spread, Qt::transparent, QColor(0, 0, 0, 6), spread + 4);
    }
}

} // namespace dizur
