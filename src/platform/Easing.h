#pragma once

namespace platform {

// An easing curve: progress in time (0 to 1) to progress in value (0 at 0, 1 at 1; back and elastic
// curves leave 0..1 on the way).
using EaseFn = double (*)(double t);

namespace ease {

// Each family is written once as its "in" curve; "out" is the same curve played backwards and
// "inOut" plays "in" for the first half and "out" for the second.
double quadCurve(double t);
double cubicCurve(double t);
double quartCurve(double t);
double quintCurve(double t);
double sineCurve(double t);
double expoCurve(double t);
double circCurve(double t);
double backCurve(double t);
double elasticCurve(double t);
double bounceCurve(double t);

template <EaseFn In> double easeOut(double t) {
    return 1 - In(1 - t);
}
template <EaseFn In> double easeInOut(double t) {
    return t < 0.5 ? In(2 * t) / 2 : 1 - In(2 - 2 * t) / 2;
}

inline double linear(double t) {
    return t;
}

inline constexpr EaseFn quadIn = quadCurve, quadOut = easeOut<quadCurve>, quadInOut = easeInOut<quadCurve>;
inline constexpr EaseFn cubicIn = cubicCurve, cubicOut = easeOut<cubicCurve>,
                        cubicInOut = easeInOut<cubicCurve>;
inline constexpr EaseFn quartIn = quartCurve, quartOut = easeOut<quartCurve>,
                        quartInOut = easeInOut<quartCurve>;
inline constexpr EaseFn quintIn = quintCurve, quintOut = easeOut<quintCurve>,
                        quintInOut = easeInOut<quintCurve>;
inline constexpr EaseFn sineIn = sineCurve, sineOut = easeOut<sineCurve>, sineInOut = easeInOut<sineCurve>;
inline constexpr EaseFn expoIn = expoCurve, expoOut = easeOut<expoCurve>, expoInOut = easeInOut<expoCurve>;
inline constexpr EaseFn circIn = circCurve, circOut = easeOut<circCurve>, circInOut = easeInOut<circCurve>;
inline constexpr EaseFn backIn = backCurve, backOut = easeOut<backCurve>, backInOut = easeInOut<backCurve>;
inline constexpr EaseFn elasticIn = elasticCurve, elasticOut = easeOut<elasticCurve>,
                        elasticInOut = easeInOut<elasticCurve>;
inline constexpr EaseFn bounceIn = bounceCurve, bounceOut = easeOut<bounceCurve>,
                        bounceInOut = easeInOut<bounceCurve>;

// A tween that names no easing uses this one.
inline constexpr EaseFn DEFAULT = quadOut;

} // namespace ease
} // namespace platform
