#pragma once
// How many processors this process may run on: its affinity mask where the system has one (a
// process started with taskset or in a container may use fewer than the machine has), else the
// machine's count; at least 1.
namespace kestrel::szdd {

unsigned UsableProcessors();

}  // namespace kestrel::szdd
