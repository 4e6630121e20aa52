// Ten statements opening with N blanks or comments, read for SET ROLE (parameterNames does so on
// every text, uncached): the dialect's token scan, and the regular expression it replaced, whose
// nested repetition backtracks exponentially on a text that is not a SET ROLE. The scan's time
// grows with N as the text does; the pattern's doubles with each blank from about 20 on.
#include "platform/data/dialect/translator.h"

#include <QRegularExpression>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

QStringList statements(int leading)
{
    QStringList out;
    for (int i = 0; i < 10; ++i)
        out << QString(leading, u' ') + QStringLiteral("SELECT :p%1 FROM DUAL").arg(i);
    return out;
}

void TokenScan(benchmark::State& state)
{
    const QStringList texts = statements(int(state.range(0)));
    for (auto _ : state)
        for (const QString& text : texts)
            benchmark::DoNotOptimize(data::dialect::parameterNames(text));
}

void FormerPattern(benchmark::State& state)
{
    static const QRegularExpression head(QStringLiteral(R"(\A(?:\s+|--[^\n]*|/\*[\s\S]*?\*/)*SET\s+ROLE\s+("|[A-Za-z_][\w$#]*))"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QStringList texts = statements(int(state.range(0)));
    for (auto _ : state)
        for (const QString& text : texts)
            benchmark::DoNotOptimize(head.match(text).hasMatch());
}

} // namespace

BENCHMARK(TokenScan)->Arg(0)->Arg(16)->Arg(20)->Arg(24)->Arg(40)->Unit(benchmark::kMicrosecond);
BENCHMARK(FormerPattern)->Arg(0)->Arg(16)->Arg(20)->Arg(24)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
