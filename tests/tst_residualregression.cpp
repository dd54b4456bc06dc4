/*
 * Checks the residuals of a line fitted by least squares and by a robust Huber fit against figures
 * from R, and the test for whether a fit is possible. A data row carries the points, both sets of
 * residuals and how the robust fit ended, so the stopping rule is held to R as well as the
 * numbers.
 */
#include "core/scores/residualregression.h"

#include <QTest>

#include <cmath>

using Figures = QList<double>;

// The expected residuals were computed by R 4.2 with
// residuals(lm(y ~ x)) and residuals(MASS::rlm(y ~ x)) (MASS 7.3-58),
// printed with sprintf("%.17g"); the rounds are length(rlm(y ~ x)$conv).
class TestResidualRegression : public QObject
{
    Q_OBJECT

private slots:
    void residualsAsInR_data();
    void residualsAsInR();
    void constantScoresLeaveNoResidual();
    void canFit_data();
    void canFit();

private:
    static void compare(const Figures &actual, const Figures &expected, double tolerance);
};

// The sizes are compared first so that at(i) stays in range for both lists. A failed check returns
// from this helper alone: the calling test goes on, already marked as failed.
void TestResidualRegression::compare(const Figures &actual, const Figures &expected,
                                     double tolerance)
{
    QCOMPARE(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i) {
        if (std::abs(actual.at(i) - expected.at(i)) > tolerance)
            QFAIL(qPrintable(QStringLiteral("residual %1 is %2, R gives %3")
                                 .arg(i)
                                 .arg(actual.at(i), 0, 'g', 17)
                                 .arg(expected.at(i), 0, 'g', 17)));
    }
}

void TestResidualRegression::residualsAsInR_data()
{
    QTest::addColumn<Figures>("x");
    QTest::addColumn<Figures>("y");
    QTest::addColumn<Figures>("leastSquares");
    QTest::addColumn<Figures>("robust");
    QTest::addColumn<bool>("converged");
    QTest::addColumn<int>("rounds");

    // The eighth point is the outlier. Least squares leaves it 8.24 and puts the others off by up
    // to 2.51; the robust fit leaves it 9.91 and the others within 0.37.
    QTest::newRow("one outlier pulls the line, not the robust one")
        << Figures{0.05, 0.08, 0.10, 0.12, 0.15, 0.20, 0.25, 0.09}
        << Figures{1, 2, 2, 3, 3, 4, 5, 12}
        << Figures{-2.5128205128205137, -1.6955128205128212, -1.8173076923076925,
                   -0.9391025641025641, -1.1217948717948718, -0.4262820512820516,
                   0.26923076923076861, 8.2435897435897463}
        << Figures{-0.36026616213087159,   0.093229527243360089, -0.27110667984048531,
                   0.36455711307566929,    -0.18194719755009858, -0.092787715259713188,
                   -0.0036282329693264614, 9.9110614237014367}
        << true << 8;
    QTest::newRow("six subjects, word counts / 1000")
        << Figures{0.029, 0.028, 0.021, 0.037, 0.024, 0.015} << Figures{3, 0, 3, 1, 5, 1}
        << Figures{0.97058823529411908, -2.0705882352941183, 0.64117647058823557,
                   -0.7000000000000014, 2.7647058823529416,  -1.6058823529411757}
        << Figures{1.009403864453807,    -2.0302199809680408, 0.69241310107902532,
                   -0.67360537217141103, 2.8112846373445683,  -1.5453299714520616}
        << true << 5;
    // R warns "'rlm' failed to converge in 20 steps" and keeps the last round.
    QTest::newRow("three subjects: the reweighting does not settle")
        << Figures{0.1, 0.2, 0.3} << Figures{1, 0, 4}
        << Figures{0.83333333333333359, -1.6666666666666661, 0.83333333333333293}
        << Figures{0.80067108497518902, -1.6993289150248112, 0.80067108497518902} << false << 20;
}

void TestResidualRegression::residualsAsInR()
{
    QFETCH(Figures, x);
    QFETCH(Figures, y);
    QFETCH(Figures, leastSquares);
    QFETCH(Figures, robust);
    QFETCH(bool, converged);
    QFETCH(int, rounds);

    // The three-subject row by hand: the means are 0.2 and 5/3, the slope is 0.3 / 0.02 = 15, the
    // line gives 1/6, 5/3 and 19/6, and 5/6, -5/3 and 5/6 remain.
    compare(ResidualRegression::leastSquaresResiduals(x, y), leastSquares, 1e-9);
    const ResidualRegression::RobustFit fit = ResidualRegression::huberResiduals(x, y);
    // The robust residuals are reached in rounds and get a wider tolerance, but the number of
    // rounds must match exactly.
    compare(fit.residuals, robust, 1e-6);
    QCOMPARE(fit.converged, converged);
    QCOMPARE(fit.rounds, rounds);
}

void TestResidualRegression::constantScoresLeaveNoResidual()
{
    const Figures x = {0.05, 0.1, 0.2, 0.4};
    const Figures y = {2, 2, 2, 2};
    // The tolerance of 0 asks for exact zeros. The spread of such residuals is 0 too, so a
    // reweighting that divides by it would have no usable result.
    compare(ResidualRegression::leastSquaresResiduals(x, y), {0, 0, 0, 0}, 0);
    const ResidualRegression::RobustFit fit = ResidualRegression::huberResiduals(x, y);
    compare(fit.residuals, {0, 0, 0, 0}, 0);
    QVERIFY(fit.converged);
    // R stops before its first reweighting too.
    QCOMPARE(fit.rounds, 0);
}

void TestResidualRegression::canFit_data()
{
    QTest::addColumn<Figures>("x");
    QTest::addColumn<bool>("expected");

    QTest::newRow("none") << Figures{} << false;
    // A line goes through two points exactly, so no residual would be left to use.
    QTest::newRow("two points") << Figures{0.1, 0.2} << false;
    QTest::newRow("three points") << Figures{0.1, 0.2, 0.2} << true;
    // Without spread in x the slope would be a division by zero; the row above shows that some
    // equal values do no harm.
    QTest::newRow("no spread") << Figures{0.1, 0.1, 0.1, 0.1} << false;
}

void TestResidualRegression::canFit()
{
    QFETCH(Figures, x);
    QFETCH(bool, expected);
    QCOMPARE(ResidualRegression::canFit(x), expected);
}

QTEST_GUILESS_MAIN(TestResidualRegression)
#include "tst_residualregression.moc"
