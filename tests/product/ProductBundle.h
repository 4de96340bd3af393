#pragma once
// Where the tests find the product bundle, its module and the VST2 module beside it.

#include <string>

namespace ProductTest
{

inline std::string ProductBundle() { return LUMO_PRODUCT_BUNDLE; }
inline std::string ProductModule() { return ProductBundle() + "/Contents/x86_64-linux/Lumo V.so"; }
inline std::string ProductVst2Module() { return LUMO_PRODUCT_VST2_MODULE; }

} // namespace ProductTest
