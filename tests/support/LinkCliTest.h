#pragma once

#include "link/LinkState.h"
#include "model/ModelState.h"
#include "support/CliRunner.h"

namespace KorvelTest
{
// A test of korvel-cli that also drives the editor's own code in the test process: the
// process-wide state of the link and the model starts and ends clean.
class LinkCliTest : public CliTest
{
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        NsDorna::resetLinkState();
    }
    void TearDown() override
    {
        CliTest::TearDown();
        NsDorna::resetLinkState();
        NsDorna::resetModelState();
    }
};
} // namespace KorvelTest
