! Prints the expected texts of the fixed-field number formats: every value of
! a table written with every edit descriptor of a table. Each row is
!   kind w d value |text with half-away rounding|text in the default mode|
! where kind is I (d is m, -1 for none), F, E, PE (scale factor 1) or G for
! a double value, and SF, SE, SPE or SG for a single-precision value. Reals
! are given as their bit pattern in hexadecimal, so they are read back
! exactly. The first text uses round-compatible editing (ties away from
! zero); the second the compiler's default rounding.
program make_format_table
  use, intrinsic :: ieee_arithmetic
  use, intrinsic :: iso_fortran_env, only: int32, int64, real32, real64
  implicit none

  integer, parameter :: nd = 36, nf = 20, ni = 16, nid = 14
  character(len=3) :: dk(nd)
  integer :: dw(nd), dd(nd)
  real(real64) :: dv(45)
  real(real32) :: fv(nf)
  integer(int64) :: iv(ni)
  integer :: iw(nid), im(nid)
  integer :: i, j, ndv

  ! Descriptors of real values: kind, w, d.
  call set(1, 'F', 5, 2);    call set(2, 'F', 3, 0);    call set(3, 'F', 4, 0)
  call set(4, 'F', 1, 0);    call set(5, 'F', 2, 1);    call set(6, 'F', 6, 1)
  call set(7, 'F', 8, 6);    call set(8, 'F', 8, 5);    call set(9, 'F', 8, 4)
  call set(10, 'F', 8, 3);   call set(11, 'F', 8, 2);   call set(12, 'F', 9, 2)
  call set(13, 'F', 9, 6);   call set(14, 'F', 11, 7);  call set(15, 'F', 11, 9)
  call set(16, 'F', 12, 8);  call set(17, 'F', 13, 9);  call set(18, 'F', 40, 20)
  call set(19, 'E', 12, 5);  call set(20, 'E', 10, 3);  call set(21, 'E', 9, 2)
  call set(22, 'E', 6, 1);   call set(23, 'E', 15, 7)
  call set(24, 'PE', 12, 6); call set(25, 'PE', 13, 6); call set(26, 'PE', 14, 7)
  call set(27, 'PE', 40, 20); call set(28, 'PE', 10, 3); call set(29, 'PE', 8, 1)
  call set(30, 'G', 12, 5);  call set(31, 'G', 14, 7);  call set(32, 'G', 10, 3)
  call set(33, 'G', 8, 1);   call set(34, 'G', 9, 2);   call set(35, 'G', 15, 7)
  call set(36, 'G', 6, 2)

  dv(1:38) = [0.0_real64, -0.0_real64, 1.0_real64, -1.0_real64, 0.5_real64, -0.5_real64, &
              0.125_real64, -0.125_real64, 2.5_real64, 0.05_real64, -0.05_real64, 0.1_real64, &
              0.0999999_real64, 1.5_real64, 9.9999_real64, 9.99999_real64, 99.995_real64, &
              12.5_real64, -50.0_real64, 123.456_real64, 1234.5678_real64, -1234.5678_real64, &
              99999.9_real64, 65535.0_real64, 1.0e6_real64, 1.5e-5_real64, 3.1415926_real64, &
              2.0_real64 / 3.0_real64, 0.9999995_real64, 0.95_real64, 9.5_real64, 1.0e-100_real64, &
              1.0e100_real64, huge(1.0_real64), 2.2250738585072014e-308_real64, 1.0e15_real64, &
              123456789012.0_real64, -0.001_real64]
  dv(39) = tiny(1.0_real64) / 2.0_real64**52
  dv(40) = 0.99995_real64
  dv(41) = 99999.5_real64
  dv(42) = -9.75_real64
  dv(43) = ieee_value(1.0_real64, ieee_positive_inf)
  dv(44) = ieee_value(1.0_real64, ieee_negative_inf)
  dv(45) = ieee_value(1.0_real64, ieee_quiet_nan)
  ndv = 45

  fv = [0.1_real32, 1.5_real32, 123.456_real32, 0.05_real32, -0.05_real32, 1.0e6_real32, &
        1234.5678_real32, 1.5e-5_real32, -1.0e-4_real32, 250000.0_real32, 9.9999_real32, &
        65535.0_real32, 1.0e-31_real32, huge(1.0_real32), -0.0_real32, 0.125_real32, &
        -0.5_real32, 0.0999999_real32, 9.99999_real32, 99999.9_real32]

  do j = 1, nd
    do i = 1, ndv
      call put_double(trim(dk(j)), dw(j), dd(j), dv(i))
    end do
  end do

  ! Single-precision values in the descriptors of the compact texts and the
  ! axis labels.
  do i = 1, nf
    call put_single('F', 40, 20, fv(i))
    call put_single('PE', 40, 20, fv(i))
    call put_single('PE', 12, 6, fv(i))
    call put_single('PE', 13, 6, fv(i))
    call put_single('F', 8, 6, fv(i))
    call put_single('F', 8, 4, fv(i))
    call put_single('F', 9, 2, fv(i))
    call put_single('F', 9, 6, fv(i))
    call put_single('G', 12, 5, fv(i))
  end do

  iv = [0_int64, 1_int64, -1_int64, 7_int64, 42_int64, -42_int64, 99_int64, 100_int64, &
        -100_int64, 12345_int64, 2147483647_int64, -2147483647_int64 - 1_int64, &
        huge(1_int64), -huge(1_int64) - 1_int64, 1000000000_int64, -1000000000_int64]
  iw = [1, 2, 3, 5, 11, 20, 4, 3, 5, 1, 2, 6, 12, 10]
  im = [-1, -1, -1, -1, -1, -1, 4, 3, 3, 0, 0, 6, 11, -1]
  do j = 1, nid
    do i = 1, ni
      call put_integer(iw(j), im(j), iv(i))
    end do
  end do

contains

  subroutine set(k, kind, w, d)
    integer, intent(in) :: k, w, d
    character(len=*), intent(in) :: kind
    dk(k) = kind
    dw(k) = w
    dd(k) = d
  end subroutine

  function real_format(mode, kind, w, d) result(fmt)
    character(len=*), intent(in) :: mode, kind
    integer, intent(in) :: w, d
    character(len=40) :: fmt
    select case (kind)
    case ('PE')
      write(fmt, '(a,a,i0,a,i0,a)') mode, '1PE', w, '.', d, ')'
    case default
      write(fmt, '(a,a,i0,a,i0,a)') mode, kind, w, '.', d, ')'
    end select
  end function

  subroutine put_double(kind, w, d, x)
    character(len=*), intent(in) :: kind
    integer, intent(in) :: w, d
    real(real64), intent(in) :: x
    character(len=60) :: a, b
    write(a, real_format('(RC,', kind, w, d)) x
    write(b, real_format('(', kind, w, d)) x
    write(*, '(a,1x,i0,1x,i0,1x,z16.16,1x,5a)') kind, w, d, transfer(x, 0_int64), &
        '|', a(1:w), '|', b(1:w), '|'
  end subroutine

  subroutine put_single(kind, w, d, x)
    character(len=*), intent(in) :: kind
    integer, intent(in) :: w, d
    real(real32), intent(in) :: x
    character(len=60) :: a, b
    write(a, real_format('(RC,', kind, w, d)) x
    write(b, real_format('(', kind, w, d)) x
    write(*, '(a,a,1x,i0,1x,i0,1x,z8.8,1x,5a)') 'S', kind, w, d, transfer(x, 0_int32), &
        '|', a(1:w), '|', b(1:w), '|'
  end subroutine

  subroutine put_integer(w, m, x)
    integer, intent(in) :: w, m
    integer(int64), intent(in) :: x
    character(len=40) :: fmt, a
    if (m < 0) then
      write(fmt, '(a,i0,a)') '(I', w, ')'
    else
      write(fmt, '(a,i0,a,i0,a)') '(I', w, '.', m, ')'
    end if
    write(a, fmt) x
    write(*, '(a,1x,i0,1x,i0,1x,i0,1x,5a)') 'I', w, m, x, '|', a(1:w), '|', a(1:w), '|'
  end subroutine

end program
