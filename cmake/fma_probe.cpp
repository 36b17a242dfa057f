// Built with contraction on, on purpose: the fused multiply-add check must find the
// instructions this gives, or it would pass on every build.
float egg_fma_probe(float a, float b, float c) { return a * b + c; }
double egg_fma_probe_d(double a, double b, double c) { return a * b - c; }
