# The engine's figures must have the same bits in every build (the desktop program and the tool on the
# platform's C library, the web page in WebAssembly): the elementary functions come from
# core/base/portable_math.h, extended precision from core/base/extended_real.h, and real number text
# from core/base/number_text.h. A call of the C library's own, or a long double, anywhere else in
# src/core is a fault. The design plot's drawing (ellipse points and axis steps) is not a figure.
#
#   cmake -DSOURCE_DIR=<repository> -P portable_numbers.cmake
file(GLOB_RECURSE files "${SOURCE_DIR}/src/core/*.h" "${SOURCE_DIR}/src/core/*.cpp")
set(allowed "base/musl_math/.*|base/portable_math\\.(h|cpp)|base/extended_real\\.h|base/number_text\\.(h|cpp)|design/design_plot\\.cpp")
set(functions "exp|exp2|expm1|log|log2|log10|log1p|pow|sin|cos|tan|asin|acos|atan|atan2|sinh|cosh|tanh|erf|erfc|lgamma|tgamma|hypot|cbrt")
set(faults 0)
foreach(file IN LISTS files)
  file(RELATIVE_PATH relative "${SOURCE_DIR}/src/core" "${file}")
  if(relative MATCHES "^(${allowed})$")
    continue()
  endif()
  file(STRINGS "${file}" lines REGEX "std::(${functions})\\(|long double|std::bit_cast|std::(from|to)_chars\\([^)]*(float|double)")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    message(SEND_ERROR "src/core/${relative}: \"${line}\" does not give the same bits in every build")
    math(EXPR faults "${faults} + 1")
  endforeach()
endforeach()
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} lines of src/core compute with the platform's own numbers: use "
                      "core/base/portable_math.h, extended_real.h or number_text.h")
endif()
