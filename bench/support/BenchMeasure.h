#pragma once
// What the benchmarks measure besides wall time: the C++ allocations made
// so far (the program's every operator new counts) and the calling
// thread's processor time.
namespace Bench {

long Allocations();
double ThreadCpuSeconds();

}  // namespace Bench
