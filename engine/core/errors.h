// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The errors the program raises. Each carries the message that the error report shows;
// no handler catches them, the application's error report does.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace listoran {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A sum, difference or product left the 32-bit range.
class IntegerOverflowError : public Error {
public:
    IntegerOverflowError() : Error("Integer overflow") {}
};

class DivisionByZeroError : public Error {
public:
    DivisionByZeroError() : Error("Division by zero") {}
};

// A line index outside a layout list.
class ListIndexError : public Error {
public:
    explicit ListIndexError(std::int64_t index)
        : Error("List index out of bounds (" + std::to_string(index) + ")") {}
};

// A two-sided build whose page count would leave pages out of both lists.
class LostPagesError : public Error {
public:
    using Error::Error;
};

}  // namespace listoran
