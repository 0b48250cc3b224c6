// The owner of the precompiled gtest header that every test executable uses.
