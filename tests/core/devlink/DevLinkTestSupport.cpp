#include "DevLinkTestSupport.h"

namespace devlinktest {

SimFixture::SimFixture() = default;
SimFixture::~SimFixture() = default;

void SimFixture::SetUp()
{
    std::string error;
    ASSERT_TRUE(sim.Start(&error)) << error;
    path = sim.Path();
}

void SimFixture::TearDown()
{
    com.reset();
    sim.Stop();
}

void SimFixture::Open(unsigned baud, bool logged_in)
{
    if (logged_in) {
        sim.SetBaud(baud);
        sim.SetLoginState(zorsim::LoginState::LoggedIn);
    }
    com = std::make_unique<RecordingCom>(baud, path.c_str(), &stop);
    com->SetTiming(timing);
    ASSERT_EQ(com->ComOpen(), 1) << ser_error_text(com->LastSystemError());
}

std::vector<uint8_t> SimFixture::ReceivedAfter(uint8_t command)
{
    const std::vector<uint8_t> all = sim.Received();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i] == command)
            return std::vector<uint8_t>(all.begin() + static_cast<long>(i) + 1, all.end());
    return {};
}

}  // namespace devlinktest
