#include "PortableSine.h"

#include <cmath>

// Double-double arithmetic (a value as an unevaluated sum hi + lo, about 106 bits) with only IEEE
// double additions and multiplications, so it gives the same bits everywhere: the argument is reduced
// by pi/2 given in three parts, and the sine or cosine of the rest summed from its Taylor series.
namespace korvel
{
namespace
{
struct DD
{
    double hi, lo;
};

DD twoSum (double a, double b)
{
    const double s = a + b;
    const double v = s - a;
    return { s, (a - (s - v)) + (b - v) };
}

DD quickTwoSum (double a, double b)
{
    const double s = a + b;
    return { s, b - (s - a) };
}

// Dekker's split and product: exact without a fused multiply-add.
void split (double a, double& hi, double& lo)
{
    const double t = 134217729.0 * a; // 2^27 + 1
    hi = t - (t - a);
    lo = a - hi;
}

DD twoProd (double a, double b)
{
    const double p = a * b;
    double ah, al, bh, bl;
    split (a, ah, al);
    split (b, bh, bl);
    return { p, ((ah * bh - p) + ah * bl + al * bh) + al * bl };
}

DD add (DD a, DD b)
{
    auto s = twoSum (a.hi, b.hi);
    auto t = twoSum (a.lo, b.lo);
    s.lo += t.hi;
    s = quickTwoSum (s.hi, s.lo);
    s.lo += t.lo;
    return quickTwoSum (s.hi, s.lo);
}

DD mul (DD a, DD b)
{
    auto p = twoProd (a.hi, b.hi);
    p.lo += a.hi * b.lo + a.lo * b.hi;
    return quickTwoSum (p.hi, p.lo);
}

DD divide (DD a, double b)
{
    const double q1 = a.hi / b;
    auto p = twoProd (q1, b);
    auto r = twoSum (a.hi, -p.hi);
    r.lo += a.lo - p.lo;
    const double q2 = (r.hi + r.lo) / b;
    return quickTwoSum (q1, q2);
}

// 1/n! for n = 0 … 31, in double-double.
struct Factorials
{
    DD inverse[32];
    Factorials()
    {
        inverse[0] = { 1.0, 0.0 };
        for (int n = 1; n < 32; ++n)
            inverse[n] = divide (inverse[n - 1], (double) n);
    }
};

const Factorials& factorials()
{
    static const Factorials f;
    return f;
}

// sum over k of (-1)^k r^(2k + first) / (2k + first)!, for |r| <= pi/4: first 1 gives the sine,
// first 0 the cosine. Terms up to r^31 are below 2^-110 of the result.
DD series (DD r, int first)
{
    const auto& f = factorials().inverse;
    const DD r2 = mul (r, r);
    int top = 31 - ((31 - first) & 1);
    DD sum { (((top - first) / 2) % 2 == 0 ? 1.0 : -1.0) * f[top].hi, (((top - first) / 2) % 2 == 0 ? 1.0 : -1.0) * f[top].lo };
    for (int n = top - 2; n >= first; n -= 2)
    {
        const double sign = ((n - first) / 2) % 2 == 0 ? 1.0 : -1.0;
        sum = add (mul (sum, r2), DD { sign * f[n].hi, sign * f[n].lo });
    }
    return first == 1 ? mul (sum, r) : sum;
}

// pi/2 as a sum of parts of 22 significant bits each, to about 2^-166: k times a part is exact for
// |k| < 2^31, which covers every int the digests take the sine of.
constexpr double halfPiParts[] = { 0x1.921fb8p+0,   -0x1.5dde98p-23, 0x1.846988p-48, 0x1.8cc518p-72,
                                   -0x1.fc8f9p-97, 0x1.a25208p-120, -0x1.b1f778p-143 };
} // namespace

double portableSine (double x)
{
    if (! std::isfinite (x))
        return x - x; // NaN
    // Beyond this, k times a part would no longer be exact; the digest's arguments stay below.
    if (std::fabs (x) > 3.0e9)
        return std::sin (x);
    if (x == 0.0)
        return x;

    const double k = std::nearbyint (x * 0.63661977236758134308); // 2/pi
    // x - k pi/2, kept to about 106 bits.
    DD r { x, 0.0 };
    for (auto part : halfPiParts)
        r = add (r, DD { -k * part, 0.0 });

    const int quadrant = (int) (((long long) k) & 3);
    DD s = series (r, quadrant % 2 == 0 ? 1 : 0);
    if (quadrant >= 2)
        s = { -s.hi, -s.lo };
    return s.hi + s.lo;
}

double portableSineOfElement (double x)
{
    struct Table
    {
        double sines[512];
        Table()
        {
            for (int i = 0; i < 512; ++i)
                sines[i] = portableSine ((double) (i - 256));
        }
    };
    static const Table table;
    if (x >= -256.0 && x < 256.0 && x == std::floor (x))
        return table.sines[(int) x + 256];
    return portableSine (x);
}
} // namespace korvel
