#pragma once
// Where a failing test leaves the pictures a person looks at.
#include <string>

// The host path of a file named fileName in failed_frames/<suite>.<test> of the folder the
// program was started in (ctest starts it in its build folder), made on the way: the frames
// of one test and one build replace no one else's, and runs side by side keep their own.
std::string FailedFramePath(const std::string& fileName);
