// Stands where libmpv.so.2 should be, without any of its functions.
int not_libmpv = 1;
