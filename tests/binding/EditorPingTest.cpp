// The editor's timer ping: values an effect changes by itself reach the
// host's parameters only when the effect asked for it.
#include <gtest/gtest.h>

#include "HostProcessData.h"
#include "ModuleHost.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

constexpr ParamID kLearnA = 8; // float 0..1, default 0
constexpr ParamID kTapButton = 32769;

class EditorPing : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(module.loaded()) << module.error();
        ASSERT_EQ(instance.initialize(), kResultOk);
        ASSERT_EQ(instance.setup(48000.0), kResultOk);
        ASSERT_EQ(instance.activate(), kResultOk);
        ASSERT_EQ(
            instance.component->queryInterface(IConnectionPoint::iid, reinterpret_cast<void**>(&connection)),
            kResultOk);
    }

    void TearDown() override
    {
        if (connection) {
            connection->release();
        }
    }

    tresult sendText(const char* text)
    {
        IPtr<HostMessage> message = owned(new HostMessage);
        message->setMessageID("TextMessage");
        const std::u16string wide = TestHost::toUtf16(text);
        message->getAttributes()->setString("Text", reinterpret_cast<const TChar*>(wide.c_str()));
        return connection->notify(message);
    }

    // One block whose only change is a press of the "Tap" button.
    void pressTap()
    {
        TestHost::AudioBuffers buffers(2, 16);
        TestHost::ParameterChanges changes;
        changes.add(kTapButton, 1.0);
        ProcessData data{};
        buffers.attach(data, 16);
        data.inputParameterChanges = &changes;
        ASSERT_EQ(instance.processor->process(data), kResultOk);
    }

    TestHost::Module module{TestHost::testEffectModulePath("Effect")};
    TestHost::Instance instance{module};
    IConnectionPoint* connection = nullptr;
};

TEST_F(EditorPing, CopiesValuesTheEffectChangedOnlyWhenAsked)
{
    EXPECT_EQ(instance.controller->getParamNormalized(kLearnA), 0.0);
    ASSERT_EQ(sendText("VSTGUITimerPing"), kResultOk);
    EXPECT_EQ(instance.controller->getParamNormalized(kLearnA), 0.0); // nothing pending

    pressTap(); // the effect sets the control to 0.75 and asks for a refresh
    EXPECT_EQ(instance.controller->getParamNormalized(kLearnA), 0.0);
    sendText("SomethingElse");
    EXPECT_EQ(instance.controller->getParamNormalized(kLearnA), 0.0);

    sendText("VSTGUITimerPing");
    // (0.75 - 0) / (1 - 0) in float is exactly 0.75.
    EXPECT_EQ(instance.controller->getParamNormalized(kLearnA), 0.75);

    // The request is used up: a host change sticks until the effect asks again.
    instance.controller->setParamNormalized(kLearnA, 0.25);
    sendText("VSTGUITimerPing");
    EXPECT_EQ(instance.controller->getParamNormalized(kLearnA), 0.25);
}

} // namespace
