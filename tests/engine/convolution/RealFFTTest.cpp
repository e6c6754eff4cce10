/*
 * Checks the real-input FFT against transforms summed directly from their definition. Each
 * parameterised case builds a signal, runs it forward, compares the bins with a long double DFT,
 * then feeds those same bins to the inverse and expects the signal back. Two further tests need no
 * forward reference: one uses signals whose spectra are known exactly, the other gives the inverse
 * random bins and sums the expected samples itself. An FFT object must be given its size with init
 * before either direction runs.
 */
#include "engine/convolution/RealFFT.h"
#include "support/DirectConvolution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace
{
    // Returns bins 0 to n/2 only: for real input the remaining bins are conjugates of these. The
    // cost grows with n squared.
    std::vector<std::complex<double>> naiveDft (const std::vector<float>& x)
    {
        const size_t n = x.size();
        std::vector<std::complex<double>> spectrum (n / 2 + 1);

        // e^(-2 pi i m / n) for every m, in long double: the sum below only indexes it.
        std::vector<std::complex<long double>> turn (n);
        for (size_t m = 0; m < n; ++m)
        {
            const long double angle = -2.0L * 3.141592653589793238462643383279L * (long double) m / (long double) n;
            turn[m] = { std::cos (angle), std::sin (angle) };
        }

        for (size_t k = 0; k <= n / 2; ++k)
        {
            std::complex<long double> sum = 0.0L;

            // The factor repeats with period n, so j * k is reduced modulo n to index the table:
            // with n = 8, j = 3 and k = 5, 15 becomes 7.
            for (size_t j = 0; j < n; ++j)
                sum += (long double) x[j] * turn[(j * k) % n];

            spectrum[k] = { (double) sum.real(), (double) sum.imag() };
        }

        return spectrum;
    }

    enum class Signal { impulseAtZero, impulseLater, constant, random };

    std::vector<float> makeSignal (Signal kind, int n)
    {
        switch (kind)
        {
            case Signal::impulseAtZero: { std::vector<float> x ((size_t) n, 0.0f); x[0] = 1.0f; return x; }
            // The late impulse has magnitude 1 in each bin but a turning phase: for n = 4 it sits
            // at index 3 and gives 1, i, -1, so a flipped sign in the imaginary part shows.
            case Signal::impulseLater:  { std::vector<float> x ((size_t) n, 0.0f); x[(size_t) (n * 3 / 4)] = 1.0f; return x; }
            case Signal::constant:      return std::vector<float> ((size_t) n, 1.0f);
            case Signal::random:        return mivex::test::randomSignal ((size_t) n, 1234u + (uint32_t) n);
        }

        return {};
    }

    struct Case { Signal signal; int size; };

    void PrintTo (const Case& c, std::ostream* os)
    {
        // Indexed by the enum's value, so the order must follow Signal. The text becomes the
        // test's name, such as constantOf32, so it must stay unique and free of spaces and
        // punctuation.
        const char* names[] = { "impulseAtZero", "impulseLater", "constant", "random" };
        *os << names[(int) c.signal] << "Of" << c.size;
    }

    class RealFFTAgainstDft : public ::testing::TestWithParam<Case> {};
}

TEST_P (RealFFTAgainstDft, MatchesNaiveDftAndInvertsItself)
{
    const auto [kind, n] = GetParam();
    const auto x = makeSignal (kind, n);

    mivex::RealFFT fft;
    fft.init (n);

    std::vector<float> re ((size_t) n / 2 + 1), im ((size_t) n / 2 + 1);
    fft.fft (x.data(), re.data(), im.data());

    // The sum of absolute samples bounds the magnitude of any bin, so the tolerance follows the
    // signal: 32 ones give 32 * 4.0e-7 = 1.28e-5.
    double scale = 0.0;
    for (float v : x)
        scale += std::abs (v);

    const auto reference = naiveDft (x);

    for (size_t k = 0; k < reference.size(); ++k)
    {
        // Each output is rounded to float once: allow a few float epsilons of the largest possible bin.
        EXPECT_NEAR (re[k], reference[k].real(), 4.0e-7 * scale) << "bin " << k;
        EXPECT_NEAR (im[k], reference[k].imag(), 4.0e-7 * scale) << "bin " << k;
    }

    // The first and last bins of a real signal are purely real, and here they must be exactly
    // zero, without rounding residue.
    EXPECT_EQ (im[0], 0.0f);
    EXPECT_EQ (im[(size_t) n / 2], 0.0f);

    // No scaling is applied here, so the inverse itself has to include the factor 1/n.
    std::vector<float> back ((size_t) n);
    fft.ifft (back.data(), re.data(), im.data());

    for (size_t j = 0; j < x.size(); ++j)
        EXPECT_NEAR (back[j], x[j], 1.0e-6 * (1.0 + scale / n)) << "sample " << j;
}

INSTANTIATE_TEST_SUITE_P (Signals, RealFFTAgainstDft, ::testing::Values (
    Case { Signal::impulseAtZero, 2 }, Case { Signal::impulseAtZero, 16 }, Case { Signal::impulseAtZero, 1024 },
    Case { Signal::impulseLater, 4 },  Case { Signal::impulseLater, 64 },  Case { Signal::impulseLater, 2048 },
    Case { Signal::constant, 2 },      Case { Signal::constant, 32 },      Case { Signal::constant, 4096 },
    Case { Signal::random, 2 },        Case { Signal::random, 8 },         Case { Signal::random, 128 },
    Case { Signal::random, 512 },      Case { Signal::random, 8192 }),
    ::testing::PrintToStringParamName());

TEST (RealFFT, ImpulseAndConstantGiveTheirExactSpectra)
{
    for (int n : { 2, 8, 256, 16384 })
    {
        mivex::RealFFT fft;
        fft.init (n);
        std::vector<float> re ((size_t) n / 2 + 1), im ((size_t) n / 2 + 1);

        auto x = makeSignal (Signal::impulseAtZero, n);
        fft.fft (x.data(), re.data(), im.data());

        for (size_t k = 0; k < re.size(); ++k)
        {
            EXPECT_FLOAT_EQ (re[k], 1.0f);
            EXPECT_NEAR (im[k], 0.0f, 1.0e-6f);
        }

        x = makeSignal (Signal::constant, n);
        fft.fft (x.data(), re.data(), im.data());
        EXPECT_FLOAT_EQ (re[0], (float) n);

        // Bin 0 holds the sum n, the others cancel to zero. The tolerance grows with n, from 2e-9
        // at size 2 to about 1.6e-5 at 16384.
        for (size_t k = 1; k < re.size(); ++k)
        {
            EXPECT_NEAR (re[k], 0.0f, 1.0e-9 * n) << n << " bin " << k;
            EXPECT_NEAR (im[k], 0.0f, 1.0e-9 * n) << n << " bin " << k;
        }
    }
}

TEST (RealFFT, InverseMatchesNaiveInverseOfAnySpectrum)
{
    // A spectrum that is not the transform of anything this test computed: random bins.
    const int n = 256;
    const auto re = mivex::test::randomSignal (n / 2 + 1, 77u);
    auto im = mivex::test::randomSignal (n / 2 + 1, 78u);
    // No real signal has an imaginary part in these two bins, and the reference sum below leaves
    // them out.
    im[0] = im[n / 2] = 0.0f;

    mivex::RealFFT fft;
    fft.init (n);
    std::vector<float> x (n);
    fft.ifft (x.data(), re.data(), im.data());

    for (int j = 0; j < n; ++j)
    {
        // x[j] = (1/n) sum over all n bins, the upper half being the conjugate mirror.
        long double sum = re[0] + re[n / 2] * ((j % 2) ? -1.0L : 1.0L);

        for (int k = 1; k < n / 2; ++k)
        {
            const long double angle = 2.0L * 3.141592653589793238462643383279L * (long double) ((j * k) % n) / n;
            // Bin k and its mirror n - k are conjugates, so together they add twice the real part
            // of bin k times e^(i angle).
            sum += 2.0L * (re[(size_t) k] * std::cos (angle) - im[(size_t) k] * std::sin (angle));
        }

        EXPECT_NEAR (x[(size_t) j], (double) (sum / n), 1.0e-6) << "sample " << j;
    }
}
