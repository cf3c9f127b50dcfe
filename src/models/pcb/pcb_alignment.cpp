/*
 * Turns landmark pairs and the hand calibration of a board into one affine matrix on 0..1 photo
 * positions. fromBoard() fits a similarity by least squares in complex numbers, where x is
 * stretched by the aspect, and converts the result back to fractions. A fit that fails a check
 * leaves the identity matrix, and the hand calibration is then multiplied on top of whichever came
 * out. Mirroring stays outside the matrix: it comes first on the way from back to front and last
 * on the way back.
 */
#include "models/pcb/pcb_alignment.h"

#include <complex>
#include <numbers>

namespace dizur {

namespace {

/// A position with x scaled by the photo's aspect, so that angles and distances are true. A similarity is then one
/// complex multiplication and one addition.
using TruePoint = std::complex<double>;

struct Landmark {
    TruePoint source;
    TruePoint target;
};

// The empty check keeps a zero height out of the division. A 4000 by 3000 photo gives 1.333, and a
// board without photo sizes reads as 1 by 1 and gives 1.
double aspectOf(QSizeF size)
{
    const double aspect = size.isEmpty() ? 1 : size.width() / size.height();
    return std::isfinite(aspect) && aspect > 0 ? aspect : 1;
}

// Its own inverse: x = 0.2 becomes 0.8 and then 0.2 again, so both directions of the transform can
// use it.
QPointF mirroredIf(bool mirrored, QPointF position)
{
    return mirrored ? QPointF(1 - position.x(), position.y()) : position;
}

// Unusable pairs are skipped before they count towards the limit, so the first three usable ones
// take part. isUsable() must come first, because front() and back() are dereferenced right after
// it.
QList<Landmark> usableLandmarks(const QList<PcbLandmarkPair>& pairs, double aspect, bool mirrorBack)
{
    const auto truePoint = [&](QPointF position) { return TruePoint(position.x() * aspect, position.y()); };
    QList<Landmark> landmarks;
    for (const PcbLandmarkPair& pair : pairs) {
        if (landmarks.size() < PcbAlignment::maxPairs && pair.isUsable())
            landmarks.append({truePoint(mirroredIf(mirrorBack, *pair.back())), truePoint(*pair.front())});
    }
    return landmarks;
}

PcbAlignment fromLandmarks(const QList<PcbLandmarkPair>& pairs, double aspect, bool mirrorBack)
{
    // The identity result for every rejection below. It looks at the stored pairs, not the usable
    // ones: two stored pairs with one unusable ask for a review, while a single pair just counts
    // as not calibrated.
    PcbAlignment unfitted{.mirrorBack = mirrorBack, .needsReview = pairs.size() >= 2};
    const QList<Landmark> landmarks = usableLandmarks(pairs, aspect, mirrorBack);
    if (landmarks.size() < 2)
        return unfitted;

    Landmark mean;
    for (const Landmark& landmark : landmarks) {
        mean.source += landmark.source;
        mean.target += landmark.target;
    }
    mean.source /= double(landmarks.size());
    mean.target /= double(landmarks.size());

    // With both sides centred on their means, the factor that minimises the summed squared error
    // is sum(conj(s) * t) / sum(|s|²); std::norm is already the square. Sources at ±0.1 with
    // targets at ±0.1i give a spread of 0.02, a correlation of 0.02i and the factor i, a quarter
    // turn.
    double spread = 0;
    TruePoint correlation;
    for (const Landmark& landmark : landmarks) {
        spread += std::norm(landmark.source - mean.source);
        correlation += std::conj(landmark.source - mean.source) * (landmark.target - mean.target);
    }
    // For two pairs the spread is half their squared distance, so the limit equals a distance of
    // 0.02 photo heights. It also keeps the division below away from zero.
    if (spread < 0.0002)
        return unfitted;
    const TruePoint factor = correlation / spread;
    if (const double scale = std::abs(factor); !std::isfinite(scale) || scale < 0.2 || scale > 5)
        return unfitted;

    const TruePoint shift = mean.target - factor * mean.source;
    // Two pairs determine a similarity exactly, so their error is close to 0 whatever was marked.
    // Only a third pair can make this check fail.
    for (const Landmark& landmark : landmarks) {
        const double error = std::abs(factor * landmark.source + shift - landmark.target) / std::hypot(aspect, 1);
        unfitted.maxError = std::max(unfitted.maxError, error);
    }
    if (!std::isfinite(unfitted.maxError) || unfitted.maxError > 0.018)
        return unfitted;

    // Back from true positions to fractions: x was multiplied by the aspect, so terms that carry x
    // into y gain that factor and terms that carry y into x lose it. needsReview is left at false,
    // which marks the fit as accepted.
    return {
        .m00 = factor.real(),
        .m10 = factor.imag() * aspect,
        .m01 = -factor.imag() / aspect,
        .m11 = factor.real(),
        .tx = shift.real() / aspect,
        .ty = shift.imag(),
        .mirrorBack = mirrorBack,
        .pairCount = int(landmarks.size()),
        .maxError = unfitted.maxError,
    };
}

// NaN fails each comparison, so only the degrees need a finite check of their own. Values outside
// these limits switch the whole hand calibration off instead of being clamped.
bool applies(const PcbManualCalibration& manual)
{
    return manual.enabled && std::isfinite(manual.degrees) && manual.scale >= 0.1 && manual.scale <= 5
        && std::abs(manual.dx) <= 2 && std::abs(manual.dy) <= 2;
}

/// Turns and scales about the centre of the front photo, then shifts.
PcbAlignment adjusted(const PcbAlignment& fit, const PcbManualCalibration& manual, double aspect)
{
    const double angle = std::fmod(manual.degrees, 360) * std::numbers::pi / 180;
    const double k = manual.scale * std::cos(angle);
    const double s = manual.scale * std::sin(angle);
    // Starting from a copy keeps pairCount and needsReview, so a hand adjustment does not hide
    // that the pairs gave no fit.
    PcbAlignment result = fit;
    result.m00 = k * fit.m00 - s / aspect * fit.m10;
    result.m10 = s * aspect * fit.m00 + k * fit.m10;
    result.m01 = k * fit.m01 - s / aspect * fit.m11;
    result.m11 = s * aspect * fit.m01 + k * fit.m11;
    // Taking 0.5 off before the turn and adding it afterwards holds the centre still. The identity
    // at scale 2 gets tx = 0.5 + 2 * (0 - 0.5) = -0.5, and x = 0.5 maps to 2 * 0.5 - 0.5 = 0.5.
    result.tx = manual.dx + 0.5 + k * (fit.tx - 0.5) - s / aspect * (fit.ty - 0.5);
    result.ty = manual.dy + 0.5 + s * aspect * (fit.tx - 0.5) + k * (fit.ty - 0.5);
    result.manual = true;
    return result;
}

} // namespace

PcbAlignment PcbAlignment::fromBoard(const PcbBoard& board)
{
    const double aspect = aspectOf(board.photoSize(PcbSide::Front));
    const PcbAlignment fit = fromLandmarks(board.landmarks(), aspect, board.mirrorBack());
    const PcbManualCalibration manual = board.manualCalibration();
    return applies(manual) ? adjusted(fit, manual, aspect) : fit;
}

// The order is the priority: a needed review outranks the rest, and an accepted fit that was also
// adjusted by hand still reads as calibrated.
QString PcbAlignment::statusText() const
{
    if (needsReview)
        return u"Kalibrering behöver ses över"_s;
    if (isCalibrated())
        return u"Kalibrerad"_s;
    return manual ? u"Manuellt justerad"_s : u"Ej kalibrerad"_s;
}

QPointF PcbAlignment::backToFront(QPointF back) const
{
    const QPointF source = mirroredIf(mirrorBack, back);
    return {m00 * source.x() + m01 * source.y() + tx, m10 * source.x() + m11 * source.y() + ty};
}

QPointF PcbAlignment::frontToBack(QPointF front) const
{
    // For a result of fromBoard() this is the square of the total scale, at least (0.2 * 0.1)² =
    // 0.0004. The fallback therefore concerns matrices filled in some other way.
    const double determinant = m00 * m11 - m10 * m01;
    if (!std::isfinite(determinant) || std::abs(determinant) < 1e-9)
        return mirroredIf(mirrorBack, front);
    const double u = front.x() - tx;
    const double v = front.y() - ty;
    return mirroredIf(mirrorBack, QPointF(m11 * u - m01 * v, m00 * v - m10 * u) / determinant);
}

// Qt multiplies row vectors, so the leftmost matrix acts first: box to fractions, mirror,
// alignment, fractions to box. The box needs a width and a height other than zero.
QTransform PcbAlignment::backImageMatrix(QSizeF box) const
{
    const QTransform mirror = mirrorBack ? QTransform(-1, 0, 0, 1, 1, 0) : QTransform();
    return QTransform::fromScale(1 / box.width(), 1 / box.height()) * mirror * QTransform(m00, m10, m01, m11, tx, ty)
        * QTransform::fromScale(box.width(), box.height());
}

PcbProjection PcbAlignment::projection() const
{
    // Captures a copy, so the projection stays valid after this alignment is gone.
    return [alignment = *this](const PcbPoint& point) {
        return std::optional(
            point.side() == PcbSide::Back ? alignment.backToFront(point.position()) : point.position());
    };
}

} // namespace dizur
