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
// first 0 the cosine. Terms up to r^31 are below 2^-110 of the result. Summed a term at a time, so
// that two sines can be summed side by side with the very same operations.
struct Series
{
    Series (DD r, int first) : r (r), r2 (mul (r, r)), first (first), n (31 - ((31 - first) & 1))
    {
        const auto& f = factorials().inverse;
        const double sign = ((n - first) / 2) % 2 == 0 ? 1.0 : -1.0;
        sum = { sign * f[n].hi, sign * f[n].lo };
        n -= 2;
    }

    bool more() const { return n >= first; }

    void step()
    {
        const auto& f = factorials().inverse;
        const double sign = ((n - first) / 2) % 2 == 0 ? 1.0 : -1.0;
        sum = add (mul (sum, r2), DD { sign * f[n].hi, sign * f[n].lo });
        n -= 2;
    }

    DD result() const { return first == 1 ? mul (sum, r) : sum; }

    DD r, r2, sum {};
    int first, n;
};

// The finite, non-zero arguments the digests take, below the bound where the reduction stays exact.
bool reducible (double x) { return std::isfinite (x) && std::fabs (x) <= 3.0e9 && x != 0.0; }

double nearestQuarterTurns (double x) { return std::nearbyint (x * 0.63661977236758134308); } // 2/pi

// pi/2 as a sum of parts of 22 significant bits each, to about 2^-166: k times a part is exact for
// |k| < 2^31, which covers every int the digests take the sine of.
constexpr double halfPiParts[] = { 0x1.921fb8p+0,   -0x1.5dde98p-23, 0x1.846988p-48, 0x1.8cc518p-72,
                                   -0x1.fc8f9p-97, 0x1.a25208p-120, -0x1.b1f778p-143 };

// x - k pi/2, kept to about 106 bits.
DD reduced (double x, double k)
{
    DD r { x, 0.0 };
    for (auto part : halfPiParts)
        r = add (r, DD { -k * part, 0.0 });
    return r;
}

int quadrantOf (double k) { return (int) (((long long) k) & 3); }

double sineFrom (const Series& s, int quadrant)
{
    auto v = s.result();
    if (quadrant >= 2)
        v = { -v.hi, -v.lo };
    return v.hi + v.lo;
}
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

    const double k = nearestQuarterTurns (x);
    const int quadrant = quadrantOf (k);
    Series s (reduced (x, k), quadrant % 2 == 0 ? 1 : 0);
    while (s.more())
        s.step();
    return sineFrom (s, quadrant);
}

void portableSinePair (double x0, double x1, double& sine0, double& sine1)
{
    if (! reducible (x0) || ! reducible (x1))
    {
        sine0 = portableSine (x0);
        sine1 = portableSine (x1);
        return;
    }
    // The same steps as portableSine's, the two chains interleaved: neither waits for the other.
    const double k0 = nearestQuarterTurns (x0), k1 = nearestQuarterTurns (x1);
    DD r0 { x0, 0.0 }, r1 { x1, 0.0 };
    for (auto part : halfPiParts)
    {
        r0 = add (r0, DD { -k0 * part, 0.0 });
        r1 = add (r1, DD { -k1 * part, 0.0 });
    }
    const int q0 = quadrantOf (k0), q1 = quadrantOf (k1);
    Series s0 (r0, q0 % 2 == 0 ? 1 : 0), s1 (r1, q1 % 2 == 0 ? 1 : 0);
    while (s0.more() && s1.more())
    {
        s0.step();
        s1.step();
    }
    while (s0.more())
        s0.step();
    while (s1.more())
        s1.step();
    sine0 = sineFrom (s0, q0);
    sine1 = sineFrom (s1, q1);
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
