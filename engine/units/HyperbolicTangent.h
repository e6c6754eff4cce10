#pragma once

namespace mivex
{

/** The hyperbolic tangent in single precision for the phaser's feedback saturation: within one
    unit in the last place of the exact value, without the library's exp and division, in the
    same table-driven shape as ErrorFunction. */
class HyperbolicTangent
{
public:
    static float tanh (float x) noexcept;

private:
    // Taylor expansions of degree 7 around the centres of 72 intervals of 1/8 between 0 and 9;
    // below 1/8 the odd series around 0 keeps the relative error small for tiny inputs, and from
    // 9 on tanh is 1 in single precision.
    static constexpr int intervals = 72;
    static constexpr int degree = 7;
    static constexpr double width = 0.125;

    struct Table
    {
        Table() noexcept;
        double coefficients[intervals][degree + 1];
    };

    static const Table table;
};

} // namespace mivex
