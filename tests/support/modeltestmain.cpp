// Runs the model's tests on the fake platform, each on a fresh application and platform, so
// that they pass in one process in any order.

#include "fakeplatform.h"
#include "freshapplication.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshApplication([] { Fake() = FakeDriver(); }));
    return RUN_ALL_TESTS();
}
