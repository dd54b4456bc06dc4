#pragma once

#include "cli/command.h"

// Compares two scorers' codings of the same data files: the agreement per
// code, per code group and overall, and the stories they coded differently.
class AgreementCommand : public Command
{
public:
    AgreementCommand();

protected:
    void addArguments(QCommandLineParser &parser) const override;
    QString usageProblem(const QCommandLineParser &parser) const override;
    ExitStatus run(const QCommandLineParser &parser) override;
};
