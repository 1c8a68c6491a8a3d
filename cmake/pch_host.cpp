// Carries a precompiled header that other targets reuse (cmake/WxPrecompiledHeaders.cmake).
