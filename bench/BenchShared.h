#pragma once
// The one `T` of a benchmark program, made at its first use and kept to the end: a data set that
// is slow to make and that several of the program's benchmarks read.

template<class T>
T &sharedDataSet()
{
    static T shared;
    return shared;
}
